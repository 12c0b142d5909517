/*
 * Covers a scene change in two halves that share nothing but an entity found by name. The outgoing
 * scene creates the graphic, marks it to survive the load and fades it in; the incoming scene's
 * OnStart finds it, fades it out and destroys it. Both fades run over several frames, so they hold
 * the graphic by handle and stop if it has gone.
 */
#include "flow/SceneTransition.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/IAnimatedColor.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"

namespace glissade {

namespace {

// The first tinted component of the graphic or its children.
engine::IAnimatedColor* ImageOf(engine::Entity& entity) {
    engine::IAnimatedColor* found = nullptr;
    // The visit goes on only while nothing is found, so a later child can't replace the first
    // match. Null means nothing in the tree is tinted.
    entity.VisitTree([&](const engine::Entity& e) {
        found = e.GetComponent<engine::IAnimatedColor>();
        return found == nullptr;
    });
    return found;
}

}  // namespace

engine::Sequence SceneTransition::TransitionOutCoroutine(engine::Scene& scene) {
    engine::Entity* controller = scene.Find(objectName);
    auto* transition = controller ? controller->GetComponent<SceneTransition>() : nullptr;
    if (!transition)
        co_return;
    // The fade is started, not awaited, so it runs alongside the canvas animation, and it still
    // runs when the canvas has no animator.
    transition->StartSequence(transition->CreateSceneTransitionMotionGraphics());
    engine::Entity* canvas = scene.Find(canvasName);
    auto* animator = canvas ? canvas->GetComponent<engine::Animator>() : nullptr;
    if (!animator)
        co_return;
    animator->SetTrigger(transitionOutTrigger);
    co_await engine::Seconds(transitionOutSeconds);
}

engine::Sequence SceneTransition::CreateSceneTransitionMotionGraphics() {
    co_await engine::EndOfFrame();
    if (!MotionGraphic)
        co_return;
    // One graphic at a time: a second transition started meanwhile takes the first over.
    engine::Entity* graphic = GetScene().Find(motionGraphicsName);
    if (!graphic) {
        graphic = &GetScene().Instantiate(MotionGraphic, motionGraphicsName);
        // Without this the load would take the graphic away with the old scene, leaving the new
        // one nothing to fade out.
        graphic->SetSurvivesSceneLoad(true);
    }
    co_await FadeSceneTransitionMotionGraphics(engine::HandleTo(graphic), 0, 1);
}

void SceneTransition::OnStart() {
    StartSequence(KillSceneTransitionMotionGraphics());
}

engine::Sequence SceneTransition::KillSceneTransitionMotionGraphics() {
    co_await engine::EndOfFrame();
    engine::Entity* graphic = GetScene().Find(motionGraphicsName);
    // Nothing to remove when the scene was not entered through a transition, as with the first
    // one.
    if (!graphic)
        co_return;
    const engine::Handle<engine::Entity> handle = engine::HandleTo(graphic);
    co_await FadeSceneTransitionMotionGraphics(handle, 1, 0);
    if (engine::Entity* done = handle.Get())
        GetScene().Destroy(*done);
}

// Moves alpha in a straight line over half a second: after 0.125 s f is 0.25, giving alpha 0.25 on
// the way in (0 to 1) and 0.75 on the way out (1 to 0).
engine::Sequence SceneTransition::FadeSceneTransitionMotionGraphics(
    engine::Handle<engine::Entity> graphic, float startAlpha, float endAlpha) {
    const double t0 = GetEngine().GetTime().now;
    while (true) {
        const double now = GetEngine().GetTime().now;
        if (now > t0 + motionGraphicsFadeTime)
            co_return;
        engine::Entity* entity = graphic.Get();
        engine::IAnimatedColor* image = entity ? ImageOf(*entity) : nullptr;
        if (!image)
            co_return;
        const float f =
            std::clamp(static_cast<float>((now - t0) / motionGraphicsFadeTime), 0.0f, 1.0f);
        // Reads the current colour back each frame so that only alpha changes and the tint is
        // kept.
        engine::Color color = image->GetColor();
        color.a = startAlpha + (endAlpha - startAlpha) * f;
        image->SetColor(color);
        co_await engine::EndOfFrame();
    }
}

}  // namespace glissade
