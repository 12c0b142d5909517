#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/LoopingAnimation.h"
#include "engine/sequence/Sequence.h"
#include "gadgets/ISwitchable.h"

namespace glissade {

class Block;
struct ColorScheme;

// A rotation pad: a block that comes to rest on it is turned by a fixed angle, arrows and
// allowed directions with it, and then the move ends. The pad never stops a block by
// itself; the stopping kind carries a BlockStopper beside it.
class FloorRotate : public engine::ComponentBase<FloorRotate>, public ISwitchable {
  public:
    static constexpr int kAnimationSteps = 6;
    // The child that writes out the amount, in the pad's colour.
    static constexpr const char* kAmountChild = "Amount";
    // The ring round the arrow of the kind that lets blocks slide on, under the arrow.
    static constexpr const char* kPassRingChild = "Pass Ring";
    static constexpr float kMinimumScale = 0.70710677f;

    float rotateAmount = 90;  // degrees; positive turns counter-clockwise
    // The block body's pictures during the six steps of a turn.
    std::vector<std::string> RotateBlockAnimation;
    bool switchedOn = true;
    engine::Handle<engine::LoopingAnimation> padAnimation;

    const glissade::ColorScheme* ColorScheme() const;
    void Switch(bool state) override;
    void MovementFinished(Block& block);
    // Whether a turn is under way.
    bool Rotating() const { return rotating_; }

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void ShowSwitchState();
    engine::Sequence Rotation(engine::Handle<Block> block);

    bool rotating_ = false;
};

}  // namespace glissade
