/*
 * Builds the level screen's interface as one tree of entities under a canvas, then wires it up.
 * The helpers make the pills, the lost notice and the glow, and nearly all colours come from
 * setter components instead of being fixed here. The root carries the controls, the hints and the
 * layout, which are joined to the widgets, and to each other, by handles, so they are added after
 * the widgets exist. Order matters in two places: the glow is created before the restart button,
 * and the layout's button list is what its highlighted index counts in.
 */
#include "content/templates/LevelControlsTemplate.h"

#include "content/pictures/PictureFactory.h"
#include "content/templates/UiPanel.h"
#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/LevelControls.h"
#include "flow/LevelControlsLayout.h"
#include "flow/LevelHints.h"
#include "menus/AndroidBackButton.h"
#include "theme/FloorAreaCamera.h"
#include "theme/UIColorSetter.h"
#include "theme/UIFloorColorSetter.h"
#include "theme/UIHighlightColorSetter.h"

namespace glissade {

namespace {

// Canvas units: the canvas matches a 1080 x 1920 phone screen. Four pills across a phone's
// width, with the side margin to spare.
constexpr float kButtonHeight = LevelControlsLayout::kButtonHeight;
// Like the height above, these come from the layout class, so the arrangement built here and the
// one the layout component works with share the same sizes.
constexpr float kButtonWidth = LevelControlsLayout::kButtonWidth;
constexpr float kButtonGap = LevelControlsLayout::kButtonGap;
constexpr float kSideMargin = LevelControlsLayout::kSideMargin;
constexpr float kTopBand = LevelControlsLayout::kTopBandHeight;
constexpr float kBottomBand = LevelControlsLayout::kBottomBandHeight;

// A pill in the interface colour with its caption in the floor colour, both from the
// scene's scheme.
engine::UIButton& Button(engine::Scene& scene, engine::Entity& band, const char* name,
                         const char* label, float x) {
    // The pill is anchored and centred on the middle of its band, so x is the distance from the
    // band's centre to the pill's centre, negative to the left.
    engine::Entity& entity = scene.CreateEntity(name, &band);
    entity.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0},
                                                       {kButtonWidth, kButtonHeight});
    AddUiPanel(entity, engine::Color::White(), kButtonHeight / 2);  // a pill
    // The panel is created white and this setter gives it its colour, as the other one does for
    // the caption, so no colour is passed in.
    entity.AddComponent<UIColorSetter>();
    auto& button = entity.AddComponent<engine::UIButton>();
    engine::Entity& text = scene.CreateEntity("Label", &entity);
    // Insets of 20 at the sides and 8 above and below keep the caption off the pill's rounded
    // ends.
    text.AddComponent<engine::RectTransform>().Stretch(20, 8, 20, 8);
    auto& caption = text.AddComponent<engine::UIText>(label, 50);
    caption.bold = true;
    caption.autoSize = true;  // every caption fits its pill, at the same size where it can
    caption.minFontSize = 36;
    caption.maxFontSize = 50;
    text.AddComponent<UIFloorColorSetter>();
    return button;
}

// The line that says a zap has cost the level: in the move counter's place (the counter is
// hidden behind it), in the title's colour, so that it never covers the board.
engine::UIText& AddLostNotice(engine::Scene& scene, engine::Entity& band,
                              const engine::RectTransform& counterRect) {
    // Copies the anchors and offsets as they stand at this moment, so the counter's rectangle has
    // to be laid out before the call, and a later change to it does not move the notice.
    engine::Entity& entity = scene.CreateEntity("Lost Notice", &band);
    auto& rect = entity.AddComponent<engine::RectTransform>();
    rect.anchorMin = counterRect.anchorMin;
    rect.anchorMax = counterRect.anchorMax;
    rect.offsetMin = counterRect.offsetMin;
    rect.offsetMax = counterRect.offsetMax;
    auto& notice = entity.AddComponent<engine::UIText>("", 52);
    notice.bold = true;
    notice.autoSize = true;
    notice.minFontSize = 30;
    notice.maxFontSize = 52;
    entity.AddComponent<UIColorSetter>();
    // Starts inactive and without text; the level controls receive a handle to it.
    entity.SetActive(false);
    return notice;
}

// A glow round the restart button, drawn behind it and shown while the level is lost.
engine::UIImage& AddRestartHighlight(engine::Scene& scene, engine::Entity& band, float x) {
    constexpr float kGlow = 14;
    engine::Entity& entity = scene.CreateEntity("Restart Highlight", &band);
    // The glow reaches 14 units past the button on every side, so width and height grow by 28. The
    // radius grows by 14 too: half of (height + 28) is height / 2 + 14, so the ends stay half
    // circles and follow the button's edge evenly.
    entity.AddComponent<engine::RectTransform>().Place(
        {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {kButtonWidth + 2 * kGlow, kButtonHeight + 2 * kGlow});
    engine::UIImage& glow = AddUiPanel(entity, engine::Color::White(), kButtonHeight / 2 + kGlow);
    entity.AddComponent<UIHighlightColorSetter>();
    entity.SetActive(false);
    return glow;
}

}  // namespace

// Creates each parent before its children, and the components on the root last. The scheme is read
// directly only for the move counter's colour, which is therefore fixed at creation; the other
// texts and the panels have setters.
LevelHints& AddLevelControls(engine::Scene& scene, const ColorScheme& scheme) {
    engine::Entity& root = scene.CreateEntity("Level Canvas");
    // A turned phone keeps its buttons finger-sized: the layout rearranges instead.
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.turnWithScreen = true;
    engine::Entity& safe = scene.CreateEntity("Safe Area", &root);
    safe.AddComponent<engine::RectTransform>().Stretch();
    safe.AddComponent<engine::SafeArea>();

    engine::Entity& top = scene.CreateEntity("Top Band", &safe);
    top.AddComponent<engine::RectTransform>().BandAlongTop(kTopBand);
    engine::Entity& titleEntity = scene.CreateEntity("Title", &top);
    auto& titleRect = titleEntity.AddComponent<engine::RectTransform>();
    // The top band is shared out by height without overlap: the title has the upper half, the par
    // the part from 0.32 to 0.5, and the counter, with the lost notice in the same place, the part
    // below 0.32. Moving one of these edges means moving its neighbour's as well.
    titleRect.anchorMin = {0, 0.5f};
    titleRect.anchorMax = {1, 1};
    titleRect.offsetMin = {60, 0};
    titleRect.offsetMax = {-60, -24};
    auto& title = titleEntity.AddComponent<engine::UIText>("", 96);
    title.bold = true;
    titleEntity.AddComponent<UIColorSetter>();
    title.autoSize = true;
    title.minFontSize = 48;
    title.maxFontSize = 96;

    // The level's par, small, between the title and the counter.
    engine::Entity& parEntity = scene.CreateEntity("Par", &top);
    auto& parRect = parEntity.AddComponent<engine::RectTransform>();
    parRect.anchorMin = {0, 0.32f};
    parRect.anchorMax = {1, 0.5f};
    parRect.offsetMin = {60, 0};
    parRect.offsetMax = {-60, 0};
    auto& par = parEntity.AddComponent<engine::UIText>("", 44);
    par.bold = true;
    par.autoSize = true;
    par.minFontSize = 30;
    par.maxFontSize = 44;
    parEntity.AddComponent<UIColorSetter>();

    engine::Entity& counterEntity = scene.CreateEntity("Move Counter", &top);
    auto& counterRect = counterEntity.AddComponent<engine::RectTransform>();
    counterRect.anchorMin = {0, 0};
    counterRect.anchorMax = {1, 0.32f};
    counterRect.offsetMin = {60, 8};
    counterRect.offsetMax = {-60, 0};
    auto& counter = counterEntity.AddComponent<engine::UIText>("0 moves", 52);
    // Quieter than the title: a blend no setter gives.
    counter.color = engine::Lerp(scheme.UI, scheme.floor, 0.3f);
    // Comes after the counter's anchors and offsets are set, because the notice copies them.
    engine::UIText& lostNotice = AddLostNotice(scene, top, counterRect);

    engine::Entity& bottom = scene.CreateEntity("Bottom Band", &safe);
    bottom.AddComponent<engine::RectTransform>().BandAlongBottom(kBottomBand);

    // The board's room: between the bands, inside the safe area, with a margin at the sides.
    engine::Entity& viewport = scene.CreateEntity("Play Viewport", &safe);
    viewport.SetTag(FloorAreaCamera::playViewportTag);
    // The insets go left, bottom, right, top. The lower and upper ones equal the bands' heights,
    // so the viewport begins exactly where each band ends.
    viewport.AddComponent<engine::RectTransform>().Stretch(kSideMargin, kBottomBand, kSideMargin,
                                                           kTopBand);
    // The distance between neighbouring centres. The multiples -1.5, -0.5, 0.5 and 1.5 keep four
    // pills symmetrical about the band's centre, in a row four widths and three gaps wide; another
    // button would need new multiples for all of them.
    const float step = kButtonWidth + kButtonGap;
    auto& back = Button(scene, bottom, "Back Button", "Back", -1.5f * step);
    back.GetEntity().AddComponent<AndroidBackButton>();
    // Has the same offset as the restart button and is created before it, so that the button is
    // drawn over the glow.
    engine::UIImage& restartHighlight = AddRestartHighlight(scene, bottom, -0.5f * step);
    auto& restart = Button(scene, bottom, "Restart Button", "Restart", -0.5f * step);
    auto& undo = Button(scene, bottom, "Undo Button", "Undo", 0.5f * step);
    auto& hint = Button(scene, bottom, "Hint Button", "Hint", 1.5f * step);

    auto& controls = root.AddComponent<LevelControls>();
    controls.title = engine::HandleTo(&title);
    controls.parLine = engine::HandleTo(&par);
    controls.moveCounter = engine::HandleTo(&counter);
    controls.backButton = engine::HandleTo(&back);
    controls.restartButton = engine::HandleTo(&restart);
    controls.undoButton = engine::HandleTo(&undo);
    controls.lostNotice = engine::HandleTo(&lostNotice);
    controls.restartHighlight = engine::HandleTo(&restartHighlight);
    auto& hints = root.AddComponent<LevelHints>();
    hints.hintButton = engine::HandleTo(&hint);
    hints.levelControls = engine::HandleTo(&controls);

    auto& layout = root.AddComponent<LevelControlsLayout>();
    layout.canvas = engine::HandleTo(&canvas);
    layout.topBand = engine::HandleTo(top.GetComponent<engine::RectTransform>());
    layout.bottomBand = engine::HandleTo(bottom.GetComponent<engine::RectTransform>());
    layout.playViewport = engine::HandleTo(viewport.GetComponent<engine::RectTransform>());
    // Listed from left to right as placed above; the highlighted index below counts in this order,
    // from zero.
    for (engine::UIButton* button : {&back, &restart, &undo, &hint})
        layout.buttons.push_back(
            engine::HandleTo(button->GetEntity().GetComponent<engine::RectTransform>()));
    layout.buttonHighlight =
        engine::HandleTo(restartHighlight.GetEntity().GetComponent<engine::RectTransform>());
    // The restart button, second in the list. If the list's order changes, this has to change with
    // it, or the glow is paired with another button.
    layout.highlightedButton = 1;
    return hints;
}

}  // namespace glissade
