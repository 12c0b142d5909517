#pragma once

#include "engine/core/Component.h"

namespace engine {

// A looping animation of its entity: while playing, the entity turns by `degreesPerFrame`
// each frame tick and breathes in scale by `pulse` (a fraction, 0 for none) over
// `pulseFrames` frame ticks. Stopping puts the entity back at its rest angle and scale.
class LoopingAnimation : public ComponentBase<LoopingAnimation> {
  public:
    float degreesPerFrame = 0;
    float pulse = 0;
    int pulseFrames = 60;

    void Play() { playing_ = true; }
    void Stop();
    bool Playing() const { return playing_; }
    int Frame() const { return frame_; }

    void OnFrameTick() override;

  private:
    void RememberRest();

    bool restKnown_ = false;
    bool playing_ = true;
    int frame_ = 0;
    float restRotation_ = 0;
    float restScale_ = 1;
};

}  // namespace engine
