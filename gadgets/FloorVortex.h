#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/LoopingAnimation.h"
#include "gadgets/FloorPair.h"
#include "gadgets/ISwitchable.h"

namespace glissade {

struct ColorScheme;

// A vortex: a block that comes to rest on it comes out of the paired vortex and slides on
// in the direction it came in, all as one move. A switch circuit can switch it off; a
// switched-off vortex still catches blocks but sends nothing through.
class FloorVortex : public engine::ComponentBase<FloorVortex, FloorPair>, public ISwitchable {
  public:
    engine::Vec3 blockMovementDirection{};  // in the captured block's own frame
    bool switchedOn = true;
    engine::Handle<engine::LoopingAnimation> padAnimation;

    const glissade::ColorScheme* ColorScheme() const;
    bool SwitchedOn() const override { return switchedOn; }
    void Switch(bool state) override;
    void MovementInStarted(Block& block) override;
    void MovementInAction(Block& block) override;

    void OnCreate() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void ShowSwitchState();
};

}  // namespace glissade
