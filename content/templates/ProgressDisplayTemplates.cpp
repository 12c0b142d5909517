/*
 * Builds the entity trees for three progress displays and attaches to each the component that
 * drives it. The texts start empty and the icons without a picture; the components get the shared
 * session, plus handles or builder functions to fill the display in. The summary's rows are not
 * made up front: it receives two functions that each build one row under a given entity. Colours
 * arrive either as values worked out from the scheme and stored in a component, or through setter
 * components on the entities.
 */
#include "content/templates/ProgressDisplayTemplates.h"

#include "content/pictures/BadgePictures.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "menus/AchievementStatusBar.h"
#include "menus/ProgressRow.h"
#include "menus/ProgressSummary.h"
#include "menus/UnlockProgressLevelMenu.h"
#include "theme/SchemeInk.h"
#include "theme/UIColorSetter.h"
#include "theme/UIHighlightInkColorSetter.h"

namespace glissade {

namespace {

// A summary line: the icon keeps its shape; the label, left-aligned, fits the row.
ProgressRow& MakeRow(engine::Scene& scene, engine::Entity& parent, float rowHeight) {
    // Neither the row nor its two children gets a place, a size or a colour setter here; the
    // summary holds the colours for done and still to do.
    engine::Entity& e = scene.CreateEntity("Progress Row", &parent);
    e.AddComponent<engine::RectTransform>();
    auto& row = e.AddComponent<ProgressRow>();

    engine::Entity& iconEntity = scene.CreateEntity("Icon", &e);
    iconEntity.AddComponent<engine::RectTransform>();
    auto& icon = iconEntity.AddComponent<engine::UIImage>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;

    engine::Entity& textEntity = scene.CreateEntity("Text", &e);
    textEntity.AddComponent<engine::RectTransform>();
    // A long label shrinks to fit but stops at a floor: in a row 40 high the letters run from 22
    // down to 12.
    auto& text = textEntity.AddComponent<engine::UIText>("", rowHeight * 0.55f);
    text.alignment = engine::TextAlignment::Left;
    text.autoSize = true;
    text.minFontSize = rowHeight * 0.3f;
    text.maxFontSize = rowHeight * 0.55f;

    row.Icon = engine::HandleTo(&icon);
    row.Text = engine::HandleTo(&text);
    return row;
}

// A column's heading in the interface colour: bold, filling its rectangle, no icon.
ProgressRow& MakeTitleRow(engine::Scene& scene, engine::Entity& parent, float titleHeight) {
    engine::Entity& e = scene.CreateEntity("Progress Title Row", &parent);
    e.AddComponent<engine::RectTransform>();
    // Icon stays unset on a title row, so code that handles both kinds of row must check that
    // handle before using it.
    auto& row = e.AddComponent<ProgressRow>();
    engine::Entity& textEntity = scene.CreateEntity("Text", &e);
    textEntity.AddComponent<engine::RectTransform>().Stretch();
    auto& text = textEntity.AddComponent<engine::UIText>("", titleHeight * 0.5f);
    text.bold = true;
    textEntity.AddComponent<UIColorSetter>();
    text.alignment = engine::TextAlignment::Left;
    text.autoSize = true;
    text.minFontSize = titleHeight * 0.3f;
    text.maxFontSize = titleHeight * 0.5f;
    row.Text = engine::HandleTo(&text);
    return row;
}

}  // namespace

ProgressSummary& AddProgressSummary(engine::Scene& scene, engine::Entity& parent,
                                    engine::Canvas& canvas, const ColorScheme& scheme,
                                    std::shared_ptr<GameSession> session, float maxWidth,
                                    bool shrinkToFit) {
    engine::Entity& e = scene.CreateEntity("Progress Summary", &parent);
    auto& rect = e.AddComponent<engine::RectTransform>();
    auto& summary = e.AddComponent<ProgressSummary>();
    summary.ScreenCanvas = engine::HandleTo(&canvas);
    // A width of zero or less is stored as given, while the rectangle below then starts 1080 wide;
    // a width of 600 is used for both.
    summary.maxLayoutWidth = maxWidth;
    summary.shrinkToFitParent = shrinkToFit;
    summary.session = std::move(session);
    summary.StageCompleteIcon = kStageCompletePicture;
    summary.StageIncompleteIcon = kStageIncompletePicture;
    summary.AtParIcon = kParMarkPicture;
    summary.IncompleteColor = scheme.UI;
    summary.CompleteColor = HighlightInk(scheme);
    // Captures nothing and takes the scene from the entity it is given, so it stays valid after
    // this call returns. The written return type matters: without it the lambda would deduce a
    // plain ProgressRow, not a reference to the one in the scene.
    summary.ProgressRowPrefab = [](engine::Entity& under, float height) -> ProgressRow& {
        return MakeRow(under.GetScene(), under, height);
    };
    summary.ProgressTitleRowPrefab = [](engine::Entity& under, float height) -> ProgressRow& {
        return MakeTitleRow(under.GetScene(), under, height);
    };
    // From the top centre of the parent; the summary sizes itself at creation.
    rect.Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {maxWidth > 0 ? maxWidth : 1080, 0});
    return summary;
}

AchievementStatusBar& AddAchievementStatusBar(engine::Scene& scene, engine::Entity& parent,
                                              const ColorScheme& scheme,
                                              std::shared_ptr<GameSession> session) {
    engine::Entity& e = scene.CreateEntity("Achievement Status Bar", &parent);
    e.AddComponent<engine::RectTransform>().Stretch();
    auto& bar = e.AddComponent<AchievementStatusBar>();
    bar.session = std::move(session);
    bar.GadgetUnlockedColor = HighlightInk(scheme);
    // Quiet beside the unlocked ones, yet still seen.
    bar.GadgetLockedColor = QuietInk(scheme);
    return bar;
}

UnlockProgressLevelMenu& AddUnlockProgressLevelMenu(engine::Scene& scene, engine::Entity& parent,
                                                    std::shared_ptr<GameSession> session,
                                                    engine::Vec2 position, engine::Vec2 size,
                                                    float captionWidth) {
    // No scheme is passed in: setters on the icon, the label and the caption supply the colours.
    // The icon, the gap and the letters all scale with size.y.
    engine::Entity& e = scene.CreateEntity("Unlock Progress Level Menu", &parent);
    e.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);

    // The icon a square at the left, the label filling the rest.
    engine::Entity& iconEntity = scene.CreateEntity("Gadget", &e);
    iconEntity.AddComponent<engine::RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {0, 0},
                                                           {size.y, size.y});
    auto& icon = iconEntity.AddComponent<engine::UIImage>();
    iconEntity.AddComponent<UIHighlightInkColorSetter>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;

    engine::Entity& labelEntity = scene.CreateEntity("Label", &e);
    // The inset is the icon's width plus a gap of 0.15 of the height: at a size of 300 by 100 the
    // icon ends at 100 and the label runs from 115 to 300.
    labelEntity.AddComponent<engine::RectTransform>().Stretch(size.y * 1.15f, 0, 0, 0);
    auto& label = labelEntity.AddComponent<engine::UIText>("", size.y * 0.6f);
    label.bold = true;
    labelEntity.AddComponent<UIColorSetter>();
    label.alignment = engine::TextAlignment::Left;
    label.autoSize = true;
    label.minFontSize = size.y * 0.3f;
    label.maxFontSize = size.y * 0.6f;

    // What the icon and the count mean, in a line under them as wide as the caller says.
    engine::Entity& captionEntity = scene.CreateEntity("Caption", &e);
    // The caption's top edge is tied to the menu's bottom edge, so it hangs below the rectangle,
    // not inside it. At a height of 100 it covers the space from 4 to 104 units under the menu,
    // which the caller has to keep free.
    captionEntity.AddComponent<engine::RectTransform>().Place({0.5f, 0}, {0.5f, 1}, {0, -4},
                                                              {captionWidth, size.y});
    auto& caption = captionEntity.AddComponent<engine::UIText>("", size.y * 0.62f);
    captionEntity.AddComponent<UIColorSetter>();
    caption.wrap = true;
    caption.autoSize = true;
    caption.minFontSize = size.y * 0.4f;
    caption.maxFontSize = size.y * 0.62f;

    auto& menu = e.AddComponent<UnlockProgressLevelMenu>();
    menu.session = std::move(session);
    menu.AchievementCurrentGadget = engine::HandleTo(&icon);
    menu.AchievementLabel = engine::HandleTo(&label);
    menu.AchievementCaption = engine::HandleTo(&caption);
    return menu;
}

}  // namespace glissade
