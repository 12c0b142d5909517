#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "gadgets/IFloorPad.h"

namespace glissade {

class Block;

// One pad of a pair, each naming the other. A block whose path crosses the pad's centre is
// caught (by the BlockStopper beside it) and, once at rest on it, sent through to the
// other pad: what that means is up to the kind of pad.
class FloorPair : public engine::Component, public IFloorPad {
  public:
    engine::Handle<FloorPair> PairedObject;

    virtual void MovementInStarted(Block& block) = 0;
    virtual void MovementInAction(Block& block) = 0;
    virtual bool SwitchedOn() const { return true; }

    // Whether any block stands on this pad's square.
    bool Occupied() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void MovementFinished(Block& block);
};

}  // namespace glissade
