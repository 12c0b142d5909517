#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/sequence/Sequence.h"

namespace glissade {

// The cover between two scenes: the outgoing scene plays its "TransitionOut" animation
// while a full-screen motion graphic fades in on top; the graphic survives the scene
// change and, once the incoming scene has started, fades out and goes. Every scene holds
// one, on the entity "Scene Transition Controller"; callers find it by that name.
class SceneTransition : public engine::ComponentBase<SceneTransition> {
  public:
    static constexpr const char* objectName = "Scene Transition Controller";
    static constexpr const char* motionGraphicsName = "Scene Transition Motion Graphics";
    static constexpr const char* canvasName = "Scene Transition Canvas";
    static constexpr const char* transitionOutTrigger = "TransitionOut";
    static constexpr double motionGraphicsFadeTime = 0.5;
    // How long the outgoing scene's own animation is given.
    static constexpr double transitionOutSeconds = 1.0;

    // The full-screen graphic; its first tinted component (a sprite, an image) fades.
    engine::Template MotionGraphic;

    // The outgoing half, in `scene`: the graphic starts fading in and the scene's canvas
    // plays "TransitionOut"; ends after a second, or at once without a canvas animator.
    static engine::Sequence TransitionOutCoroutine(engine::Scene& scene);

    // The incoming half: a graphic left by the scene before fades out and goes.
    void OnStart() override;

  private:
    engine::Sequence CreateSceneTransitionMotionGraphics();
    engine::Sequence KillSceneTransitionMotionGraphics();
    engine::Sequence FadeSceneTransitionMotionGraphics(engine::Handle<engine::Entity> graphic,
                                                       float startAlpha, float endAlpha);
};

}  // namespace glissade
