#pragma once

#include <string>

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
    // The sprite's picture while live and while switched off (left as it is when empty),
    // so that a switched-off target differs from a live one by its shape, not only by its
    // colour.
    std::string livePicture;
    std::string switchedOffPicture;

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
