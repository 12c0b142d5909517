#include "content/templates/UnlockProgressTemplate.h"

#include "content/pictures/PictureFactory.h"
#include "content/templates/UiPanel.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "menus/UnlockProgress.h"
#include "theme/ColorContrast.h"
#include "theme/SchemeInk.h"
#include "theme/UIColorSetter.h"

namespace glissade {

namespace {

// Two rows and one gap give 110 + 20 + 110 = 240, the value of kUnlockProgressHeight in the
// header, which has to be changed by hand along with these.
constexpr float kRowHeight = 110;
constexpr float kRowGap = 20;
constexpr float kIconSide = 88;
// The icon starts 8 units in and is 88 wide, so it ends at 96 and leaves a gap of 22 before the
// text.
constexpr float kTextLeft = 118;  // from the row's left edge
constexpr float kBarHeight = 24;
constexpr float kTextSize = 44;

using engine::AnimatedProperty;
using engine::Ease;

// Pointers to components that the scene's entities own; a Row lives only while the panel is being
// wired.
struct Row {
    engine::Animator* animator = nullptr;
    engine::UIImage* icon = nullptr;
    engine::UIText* text = nullptr;
    engine::ProgressBar* bar = nullptr;
};

// Half the height as the radius makes the ends full half circles: a bar 24 high gets a radius of
// 12. It takes no presses.
engine::UIImage& Pill(engine::Entity& e, engine::Color colour, float height) {
    auto& image = AddUiPanel(e, colour, height / 2);
    image.raycastTarget = false;
    return image;
}

// One line: an icon at the left, a text, and under it a bar that fills from the left. Its
// state machine plays a short swell on UnlockProgress::rowCompleteTrigger.
Row MakeRow(engine::Scene& scene, engine::Entity& panel, const char* name, float top, float width,
            const ColorScheme& scheme, const char* picture) {
    Row row;
    engine::Entity& e = scene.CreateEntity(name, &panel);
    e.AddComponent<engine::RectTransform>().Place({0.5f, 1}, {0.5f, 0.5f},
                                                  {0, -top - kRowHeight / 2}, {width, kRowHeight});
    auto& animator = e.AddComponent<engine::Animator>();
    auto swell = std::make_shared<engine::AnimationClip>(UnlockProgress::rowCompleteTrigger, 0.5);
    swell->AddTrack("", AnimatedProperty::LocalScale,
                    {{0, 1.0f}, {0.18, 1.1f, Ease::EaseOut}, {0.5, 1.0f, Ease::BackOut}});
    animator.AddState(UnlockProgress::rowWaitingState);
    animator.AddState(UnlockProgress::rowCompleteTrigger, std::move(swell));
    animator.AddTrigger(UnlockProgress::rowCompleteTrigger);
    animator.AddTransition({.from = UnlockProgress::rowWaitingState,
                            .to = UnlockProgress::rowCompleteTrigger,
                            .trigger = UnlockProgress::rowCompleteTrigger});
    row.animator = &animator;

    engine::Entity& icon = scene.CreateEntity("Icon", &e);
    icon.AddComponent<engine::RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {8, 0},
                                                     {kIconSide, kIconSide});
    // The icon and the text start in the interface colour; the display recolours them
    // when it shows a completion.
    row.icon = &icon.AddComponent<engine::UIImage>(picture);
    icon.AddComponent<UIColorSetter>();
    row.icon->preserveAspect = true;
    row.icon->raycastTarget = false;

    const float textWidth = width - kTextLeft - 8;
    engine::Entity& label = scene.CreateEntity("Text", &e);
    label.AddComponent<engine::RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {kTextLeft, 16},
                                                      {textWidth, 66});
    row.text = &label.AddComponent<engine::UIText>("", kTextSize);
    row.text->alignment = engine::TextAlignment::Left;
    label.AddComponent<UIColorSetter>();
    row.text->autoSize = true;
    row.text->minFontSize = 30;
    row.text->maxFontSize = kTextSize;

    engine::Entity& track = scene.CreateEntity("Bar", &e);
    track.AddComponent<engine::RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {kTextLeft, -32},
                                                      {textWidth, kBarHeight});
    // The empty track: the interface colour, faint, which no setter gives.
    const engine::Color trackColour{scheme.UI.r, scheme.UI.g, scheme.UI.b, 0.18f};
    Pill(track, trackColour, kBarHeight);
    engine::Entity& fill = scene.CreateEntity("Filled", &track);
    fill.AddComponent<engine::RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {0, 0},
                                                     {textWidth, kBarHeight});
    // The highlight, as far towards the interface colour as it takes to stand out from
    // the track.
    Pill(fill, BarInk(scheme, contrast::Over(trackColour, scheme.floor)), kBarHeight);
    auto& filled = *fill.GetComponent<engine::UIImage>();
    fill.SetLocalScale({0, 1, 1});
    row.bar = &track.AddComponent<engine::ProgressBar>();
    row.bar->FilledBar = engine::HandleTo(&filled);
    return row;
}

}  // namespace

UnlockProgress& AddUnlockProgress(engine::Scene& scene, engine::Entity& panel,
                                  const ColorScheme& scheme, std::shared_ptr<GameSession> session,
                                  float top, float width) {
    const Row stage = MakeRow(scene, panel, "Stage Progress Row", top, width, scheme, "star");
    const Row gadget = MakeRow(scene, panel, "Achievement Unlock Row", top + kRowHeight + kRowGap,
                               width, scheme, "");
    auto& progress = panel.AddComponent<UnlockProgress>();
    progress.session = std::move(session);
    progress.StageProgressRow = engine::HandleTo(stage.animator);
    progress.StageCompleteIcon = engine::HandleTo(stage.icon);
    progress.StageProgressText = engine::HandleTo(stage.text);
    progress.StageProgressBar = engine::HandleTo(stage.bar);
    progress.AchievementUnlockProgressText = engine::HandleTo(gadget.text);
    progress.AchievementUnlockRow = engine::HandleTo(gadget.animator);
    progress.AchievementUnlockGadget = engine::HandleTo(gadget.icon);
    progress.AchievementUnlockProgressBar = engine::HandleTo(gadget.bar);
    // A line that announces a completion: bold and larger, with a thin dark rim that keeps
    // the highlight colour readable on the light card.
    progress.ProgressCompleteFontMaterial = {
        engine::Lerp(scheme.UI, engine::Color{0, 0, 0, 1}, 0.3f), 1.5f};
    return progress;
}

}  // namespace glissade
