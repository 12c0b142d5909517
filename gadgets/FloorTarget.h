#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "gadgets/IFloorPad.h"
#include "gadgets/ISwitchable.h"

namespace glissade {

class Block;
struct ColorScheme;

// A target pad. The first block to arrive on it is the one counted; a live target lights
// the block that covers it. A switch circuit can switch it off and on.
class FloorTarget : public engine::ComponentBase<FloorTarget>,
                    public ISwitchable,
                    public IFloorPad {
  public:
    engine::Handle<Block> activatingBlock;
    bool switchedOn = true;

    const glissade::ColorScheme* ColorScheme() const;
    bool Activated() const;

    void TriggerWith(Block& block);
    void Switch(bool state) override;

    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void ShowSwitchState();
};

}  // namespace glissade
