#include "content/templates/CompletionDialogTemplate.h"

#include <algorithm>

#include "content/pictures/PictureFactory.h"
#include "content/templates/UiPanel.h"
#include "content/templates/UnlockProgressTemplate.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Entity.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/Dialog.h"
#include "flow/LevelCompletionDialog.h"
#include "flow/SceneManager.h"
#include "menus/UnlockProgress.h"
#include "theme/ColorContrast.h"
#include "theme/ScreenCover.h"
#include "theme/UIColorSetter.h"
#include "theme/UIFloorColorSetter.h"
#include "theme/UIHighlightColorSetter.h"

namespace glissade {

namespace {

constexpr int kDialogOrder = 500;  // over the level's controls, under the transition
constexpr float kPanelWidth = 900;
constexpr float kPanelHeight = 1400;
constexpr float kBackdropAlpha = 0.4f;       // the board, in the world
constexpr float kControlsShadeAlpha = 0.3f;  // the level's controls, and the board again
constexpr int kBackdropOrder = 500;          // over the board, in the world
constexpr int kCelebrationOrder = 600;       // over the backdrop

using engine::AnimatedProperty;
using engine::Ease;
using D = LevelCompletionDialog;

std::shared_ptr<engine::AnimationClip> Clip(const char* name, double seconds) {
    return std::make_shared<engine::AnimationClip>(name, seconds);
}

// A state machine that waits in `idle` until the trigger named as `clip` plays it.
engine::Animator& OnTrigger(engine::Entity& entity, const char* idle,
                            std::shared_ptr<engine::AnimationClip> clip) {
    auto& animator = entity.AddComponent<engine::Animator>();
    const std::string name = clip->Name();
    animator.AddState(idle);
    animator.AddState(name, std::move(clip));
    animator.AddTrigger(name);
    animator.AddTransition({.from = idle, .to = name, .trigger = name});
    return animator;
}

// A fade of the entity's own alpha from clear to `alpha` on the fade-in trigger.
engine::Animator& FadeInOnTrigger(engine::Entity& entity, float alpha) {
    auto clip = Clip(D::fadeInTrigger, 0.4);
    clip->AddTrack("", AnimatedProperty::Alpha, {{0, 0.0f}, {0.4, alpha, Ease::EaseOut}});
    return OnTrigger(entity, D::hiddenState, std::move(clip));
}

engine::RectTransform& Rect(engine::Entity& e, engine::Vec2 anchor, engine::Vec2 position,
                            engine::Vec2 size) {
    auto& rect = e.AddComponent<engine::RectTransform>();
    rect.Place(anchor, {0.5f, 0.5f}, position, size);
    return rect;
}

engine::UIText& Text(engine::Scene& scene, engine::Entity& parent, const char* name,
                     const std::string& text, float size, engine::Vec2 position, engine::Vec2 box) {
    engine::Entity& e = scene.CreateEntity(name, &parent);
    Rect(e, {0.5f, 1}, position, box);
    auto& label = e.AddComponent<engine::UIText>(text, size);
    label.wrap = true;
    label.autoSize = true;
    label.minFontSize = size * 0.6f;
    label.maxFontSize = size;
    return label;
}

// A button with a level's preview above its caption. The panel and the caption take their
// colours from the scene's scheme through the setters given; the way-on mark is drawn in
// `mark`.
template <class PanelSetter, class CaptionSetter>
engine::UIButton& PreviewButton(engine::Scene& scene, engine::Entity& panel, const char* name,
                                const char* caption, float x, engine::Color mark,
                                engine::UIImage*& preview, engine::UIImage*& icon) {
    engine::Entity& e = scene.CreateEntity(name, &panel);
    Rect(e, {0.5f, 0}, {x, 370}, {340, 420});  // clear of the Levels button below
    AddUiPanel(e, engine::Color::White(), 0.6f * kUiPanelRadius);
    e.AddComponent<PanelSetter>();
    auto& button = e.AddComponent<engine::UIButton>();
    engine::Entity& picture = scene.CreateEntity("Preview", &e);
    Rect(picture, {0.5f, 1}, {0, -150}, {280, 260});
    preview = &picture.AddComponent<engine::UIImage>("");
    preview->preserveAspect = true;
    preview->raycastTarget = false;
    engine::Entity& label = scene.CreateEntity("Caption", &e);
    Rect(label, {0.5f, 0}, {0, 60}, {320, 90});
    auto& words = label.AddComponent<engine::UIText>(caption, 56);
    words.bold = true;
    label.AddComponent<CaptionSetter>();
    engine::Entity& markEntity = scene.CreateEntity("Icon", &e);
    Rect(markEntity, {1, 0}, {-54, 72}, {56, 56});
    // Set here, not by a setter: the dialog shows and hides it.
    icon = &markEntity.AddComponent<engine::UIImage>("next-icon", mark);
    icon->raycastTarget = false;
    return button;
}

engine::Template Celebration(engine::Color from, engine::Color to, int count, float speed) {
    return [from, to, count, speed](engine::Entity& root) {
        engine::Entity& burst = root.GetScene().CreateEntity("Burst", &root);
        auto& sparks = burst.AddComponent<engine::ParticleSystem>();
        sparks.picture = "spark";
        sparks.sortingOrder = kCelebrationOrder;
        sparks.count = count;
        sparks.lifetimeMin = 50;
        sparks.lifetimeMax = 110;
        sparks.speedMin = speed * 0.2f;
        sparks.speedMax = speed;
        sparks.slowdown = 0.97f;
        sparks.sizeStart = 0.08f;
        sparks.sizeEnd = 0.02f;
        sparks.startColorMin = from;
        sparks.startColorMax = to;
    };
}

}  // namespace

LevelCompletionDialog& AddCompletionDialog(engine::Scene& scene, const ColorScheme& scheme,
                                           const GameAssets& assets) {
    engine::Entity& root = scene.CreateEntity(LevelCompletionDialog::canvasName);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kDialogOrder;
    // Turned, a unit keeps its size on the screen and the panel shrinks only as far as the
    // height makes it.
    canvas.turnWithScreen = true;

    // Every press meant for the board goes to the dialog now.
    engine::Entity& blocker = scene.CreateEntity("Blocker", &root);
    blocker.AddComponent<engine::RectTransform>().Stretch();
    blocker.AddComponent<engine::UIImage>("", engine::Color{0, 0, 0, 0});
    // It dims the level's own controls with the board: they wait under the dialog.
    auto& shadeControls = FadeInOnTrigger(blocker, kControlsShadeAlpha);

    // The backdrop dims the board in the world, so that the celebration shows over it.
    engine::Entity& backdrop = scene.CreateEntity("Dialog Backdrop");
    backdrop.AddComponent<ScreenCover>();
    backdrop.AddComponent<engine::SpriteRenderer>("transition-shade", engine::Color{0, 0, 0, 0},
                                                  kBackdropOrder, engine::Vec2{1, 1});
    auto& fade = FadeInOnTrigger(backdrop, kBackdropAlpha);

    engine::Entity& panel = scene.CreateEntity("Completion Dialog", &root);
    Rect(panel, {0.5f, 0.5f}, {0, 0}, {kPanelWidth, kPanelHeight});
    panel.AddComponent<engine::ScaleToFit>();
    AddUiPanel(panel, engine::Color::White());
    panel.AddComponent<UIFloorColorSetter>();

    auto& heading = Text(scene, panel, "Heading", "Solved!", 104, {0, -100}, {800, 124});
    heading.bold = true;
    heading.GetEntity().AddComponent<UIColorSetter>();
    // The moves taken against the level's par, in the interface colour under the heading.
    auto& movesLine = Text(scene, panel, "Moves", "", 52, {0, -186}, {800, 66});
    movesLine.bold = true;
    movesLine.GetEntity().AddComponent<UIColorSetter>();
    // The player's best for the level under it, quieter.
    auto& bestLine = Text(scene, panel, "Best", "", 46, {0, -240}, {800, 54});
    bestLine.GetEntity().AddComponent<UIColorSetter>();
    auto& message = Text(scene, panel, "Message", "Well played!", 50, {0, -318}, {780, 100});
    // A touch softer than the heading: a blend no setter gives.
    message.color = engine::Lerp(scheme.UI, scheme.floor, 0.15f);

    // The star: pops in when won, fades in greyed when won before.
    engine::Entity& star = scene.CreateEntity("Star", &panel);
    Rect(star, {0.5f, 1}, {0, -440}, {140, 140});
    // The targets' colour, drawn towards the interface colour as far as it takes to stand
    // out from the card (to the words' bar: the picture's rim is darker than its tint); a
    // star won before shows faded, yet as far in as it still stands out.
    const engine::Color starColour =
        contrast::Legible(scheme.target, scheme.floor, scheme.UI, 4.5f);
    const float wonBefore =
        std::max(0.45f, contrast::LegibleMix(scheme.floor, scheme.floor, starColour, 4.5f));
    auto& starImage = star.AddComponent<engine::UIImage>("star", starColour);
    starImage.color.a = 0;
    starImage.raycastTarget = false;
    auto& starAnimator = star.AddComponent<engine::Animator>();
    auto award = Clip(D::starAwardTrigger, 0.6);
    award->AddTrack("", AnimatedProperty::LocalScale, {{0, 0.0f}, {0.6, 1.0f, Ease::BackOut}});
    award->AddTrack("", AnimatedProperty::Alpha, {{0, 1.0f}});
    auto already = Clip(D::starAwardedAlreadyTrigger, 0.4);
    already->AddTrack("", AnimatedProperty::Alpha, {{0, 0.0f}, {0.4, wonBefore}});
    starAnimator.AddState(D::waitingState);
    starAnimator.AddState(D::starAwardTrigger, award);
    starAnimator.AddState(D::starAwardedAlreadyTrigger, already);
    starAnimator.AddTrigger(D::starAwardTrigger);
    starAnimator.AddTrigger(D::starAwardedAlreadyTrigger);
    starAnimator.AddTransition(
        {.from = D::waitingState, .to = D::starAwardTrigger, .trigger = D::starAwardTrigger});
    starAnimator.AddTransition({.from = D::waitingState,
                                .to = D::starAwardedAlreadyTrigger,
                                .trigger = D::starAwardedAlreadyTrigger});

    // The stage and the next gadget, between the star and the ways on.
    UnlockProgress& progress =
        AddUnlockProgress(scene, panel, scheme, assets.session, 536, kPanelWidth - 140);

    engine::UIImage* restartPreview = nullptr;
    engine::UIImage* restartIcon = nullptr;
    engine::UIImage* nextPreview = nullptr;
    engine::UIImage* nextIcon = nullptr;
    auto& restart = PreviewButton<UIColorSetter, UIFloorColorSetter>(
        scene, panel, "Restart Button", "Again", -200, scheme.floor, restartPreview, restartIcon);
    auto& next = PreviewButton<UIHighlightColorSetter, UIColorSetter>(
        scene, panel, "Next Button", "Next", 200, scheme.UI, nextPreview, nextIcon);
    next.isDefault = true;  // Enter goes on
    // The Next preview comes in once the entrance is over.
    engine::Entity& nextEntity = nextPreview->GetEntity();
    auto complete = Clip(D::completeTrigger, 0.35);
    complete->AddTrack("", AnimatedProperty::LocalScale, {{0, 0.8f}, {0.35, 1.0f, Ease::BackOut}});
    auto& nextAnimator = OnTrigger(nextEntity, D::waitingState, std::move(complete));

    engine::Entity& backEntity = scene.CreateEntity("Menu Button", &panel);
    Rect(backEntity, {0.5f, 0}, {0, 80}, {360, 100});
    AddUiPanel(backEntity, engine::Color::White(), 50);
    backEntity.AddComponent<UIColorSetter>();
    auto& back = backEntity.AddComponent<engine::UIButton>();
    engine::Entity& backLabel = scene.CreateEntity("Caption", &backEntity);
    backLabel.AddComponent<engine::RectTransform>().Stretch(10, 6, 10, 6);
    auto& backWords = backLabel.AddComponent<engine::UIText>("Levels", 48);
    backWords.bold = true;
    backLabel.AddComponent<UIFloorColorSetter>();

    auto& dialog = panel.AddComponent<LevelCompletionDialog>();
    dialog.DialogBackground = engine::HandleTo(&fade);
    dialog.ControlsShade = engine::HandleTo(&shadeControls);
    dialog.CongratulationsAnimator = engine::HandleTo(&starAnimator);
    dialog.CongratulationsBackgroundObjects = {
        Celebration(scheme.target, scheme.UIHighlight, 140, 0.008f),
        Celebration(scheme.block, scheme.target, 100, 0.012f)};
    dialog.ColorSchemeManager = assets.colorSchemeManager;
    dialog.session = assets.session;
    dialog.UnlockProgress = engine::HandleTo<IUnlockProgressDisplay>(&progress);
    dialog.Message = engine::HandleTo(&message);
    dialog.MovesLine = engine::HandleTo(&movesLine);
    dialog.BestLine = engine::HandleTo(&bestLine);
    dialog.RestartPreview = engine::HandleTo(restartPreview);
    dialog.NextPreview = engine::HandleTo(nextPreview);
    dialog.NextPreviewAnimator = engine::HandleTo(&nextAnimator);
    dialog.NextIconImage = engine::HandleTo(nextIcon);

    // Two entrances, taken in turn: a pop from nothing, a settle from large and clear.
    auto& animator = panel.AddComponent<engine::Animator>();
    auto hidden = Clip(D::hiddenState, 0.1);
    hidden->AddTrack("", AnimatedProperty::LocalScale, {{0, 0.0f}});
    auto pop = Clip(D::popInTrigger, 0.45);
    pop->AddTrack("", AnimatedProperty::LocalScale, {{0, 0.2f}, {0.45, 1.0f, Ease::BackOut}});
    auto settle = Clip(D::settleInTrigger, 0.5);
    settle->AddTrack("", AnimatedProperty::LocalScale, {{0, 1.5f}, {0.5, 1.0f, Ease::EaseOut}});
    settle->AddTrack("", AnimatedProperty::Alpha, {{0, 0.0f}, {0.3, 1.0f}});
    auto shown = Clip(D::activeState, 1);
    shown->AddTrack("", AnimatedProperty::LocalScale, {{0, 1.0f}});
    animator.AddState(D::hiddenState, hidden);
    animator.AddState(D::popInTrigger, pop);
    animator.AddState(D::settleInTrigger, settle);
    animator.AddState(D::activeState, shown);
    animator.AddTrigger(D::popInTrigger);
    animator.AddTrigger(D::settleInTrigger);
    animator.AddTransition(
        {.from = D::hiddenState, .to = D::popInTrigger, .trigger = D::popInTrigger});
    animator.AddTransition(
        {.from = D::hiddenState, .to = D::settleInTrigger, .trigger = D::settleInTrigger});
    animator.AddTransition({.from = D::popInTrigger, .to = D::activeState, .exitTime = 1.0});
    animator.AddTransition({.from = D::settleInTrigger, .to = D::activeState, .exitTime = 1.0});
    animator.AddBehaviour<DialogPreActiveBehaviour>(D::popInTrigger);
    animator.AddBehaviour<DialogPreActiveBehaviour>(D::settleInTrigger);
    animator.AddBehaviour<DialogActiveBehaviour>(D::activeState);

    // The dialog's buttons speak to the level's controller.
    next.Click.Subscribe([d = engine::HandleTo(&dialog)] {
        if (LevelCompletionDialog* live = d.Get())
            live->NextButtonTapped();
    });
    restart.Click.Subscribe([d = engine::HandleTo(&dialog)] {
        if (LevelCompletionDialog* live = d.Get())
            if (SceneManager* controller = live->SceneManager.Get())
                controller->LevelRestart();
    });
    back.Click.Subscribe([d = engine::HandleTo(&dialog)] {
        if (LevelCompletionDialog* live = d.Get())
            if (SceneManager* controller = live->SceneManager.Get())
                controller->LevelCompleted(false);
    });
    restartIcon->color.a = 0;  // the mark is the way on's alone
    root.SetActive(false);
    backdrop.SetActive(false);
    return dialog;
}

}  // namespace glissade
