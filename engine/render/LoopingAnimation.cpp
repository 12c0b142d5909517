/*
 * Turns and pulses the entity once per frame tick, relative to a rest pose captured on first use
 * and restored by Stop.
 */
#include "engine/render/LoopingAnimation.h"

#include <cmath>
#include <numbers>

#include "engine/core/Entity.h"

namespace engine {

void LoopingAnimation::RememberRest() {
    // Captured once only; a later capture could take a turned or swollen pose as rest.
    if (restKnown_)
        return;
    restKnown_ = true;
    restRotation_ = GetEntity().LocalRotation();
    restScale_ = GetEntity().LocalScale().x;
}

void LoopingAnimation::Stop() {
    RememberRest();
    playing_ = false;
    frame_ = 0;
    GetEntity().SetLocalRotation(restRotation_);
    GetEntity().SetLocalScale({restScale_, restScale_, 1});
}

void LoopingAnimation::OnFrameTick() {
    if (!playing_)
        return;
    RememberRest();
    ++frame_;
    Entity& entity = GetEntity();
    entity.SetLocalRotation(std::fmod(entity.LocalRotation() + degreesPerFrame, 360.0f));
    if (pulse != 0 && pulseFrames > 0) {
        const float phase = 2 * std::numbers::pi_v<float> *
                            static_cast<float>(frame_ % pulseFrames) /
                            static_cast<float>(pulseFrames);
        // Swings from rest to rest times (1 + pulse) and back: with pulse 0.2 and pulseFrames 60,
        // frame 30 gives 1.2.
        const float s = restScale_ * (1 + pulse * 0.5f * (1 - std::cos(phase)));
        entity.SetLocalScale({s, s, 1});
    }
}

}  // namespace engine
