#include "content/templates/TransitionTemplates.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "flow/SceneTransition.h"
#include "theme/ScreenCover.h"
#include "theme/UIBlockColorSetter.h"

namespace glissade {

namespace {
constexpr int kShadeOrder = 900;     // over the board and its effects
constexpr int kGraphicOrder = 1000;  // over everything
constexpr float kShadeAlpha = 0.35f;
}  // namespace

engine::Template TransitionGraphicTemplate() {
    return [](engine::Entity& root) {
        // Over everything, the level's own controls too; while it shows, it takes every
        // press, so nothing is played on a scene on its way out.
        root.AddComponent<engine::Canvas>().sortingOrder = kGraphicOrder;
        engine::Entity& cover = root.GetScene().CreateEntity("Cover", &root);
        cover.AddComponent<engine::RectTransform>();
        cover.AddComponent<ScreenCover>();
        // In the blocks' colour of the scene it begins in; the transition fades it in from
        // clear at once.
        cover.AddComponent<engine::UIImage>("transition-cover", engine::Color::Clear());
        cover.AddComponent<UIBlockColorSetter>();
    };
}

void AddSceneTransition(engine::Scene& scene) {
    engine::Entity& controller = scene.CreateEntity(SceneTransition::objectName);
    controller.AddComponent<SceneTransition>().MotionGraphic = TransitionGraphicTemplate();

    engine::Entity& canvas = scene.CreateEntity(SceneTransition::canvasName);
    canvas.AddComponent<engine::Canvas>().sortingOrder = kShadeOrder;
    engine::Entity& shade = scene.CreateEntity("Shade", &canvas);
    shade.AddComponent<engine::RectTransform>().Stretch();
    auto& dim = shade.AddComponent<engine::UIImage>("transition-shade", engine::Color{0, 0, 0, 0});
    dim.raycastTarget = false;  // the board plays on under it
    auto& animator = canvas.AddComponent<engine::Animator>();
    auto out = std::make_shared<engine::AnimationClip>(SceneTransition::transitionOutTrigger,
                                                       SceneTransition::transitionOutSeconds);
    out->AddTrack("Shade", engine::AnimatedProperty::Alpha,
                  {{0, 0.0f}, {0.5, kShadeAlpha, engine::Ease::EaseOut}});
    animator.AddState("Idle");
    animator.AddState(SceneTransition::transitionOutTrigger, out);
    animator.AddTrigger(SceneTransition::transitionOutTrigger);
    animator.AddTransition({.from = "Idle",
                            .to = SceneTransition::transitionOutTrigger,
                            .trigger = SceneTransition::transitionOutTrigger});
}

}  // namespace glissade
