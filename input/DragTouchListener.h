#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace glissade {

class CrossPlatformTouch;
class OverlapChecker;

// Turns the pointer into drags of one block: a press on the block starts a drag, every
// movement and the release are reported with the displacement from the press point. A press
// that lands on the user interface (a button drawn over the block) starts none.
class DragTouchListener : public engine::ComponentBase<DragTouchListener> {
  public:
    engine::Handle<CrossPlatformTouch> crossPlatformTouch;
    engine::Handle<OverlapChecker> overlapChecker;
    bool dragging = false;
    engine::Vec3 startPosition{};

    engine::Event<> DragStart;
    engine::Event<engine::Vec3> DragMove;
    engine::Event<engine::Vec3> DragEnd;

    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;
};

}  // namespace glissade
