/*
 * Polls the pointer once per tick and raises the drag events, keeping the press point as the zero
 * for each displacement: a press at (1, 2) released at (4, 2) ends with (3, 0). Without a pointer
 * or an overlap checker the tick does nothing.
 */
#include "input/DragTouchListener.h"

#include "engine/core/Scene.h"
#include "input/CrossPlatformTouch.h"
#include "input/OverlapChecker.h"

namespace glissade {

void DragTouchListener::OnFrameTick() {
    const CrossPlatformTouch* touch = crossPlatformTouch.Get();
    const OverlapChecker* checker = overlapChecker.Get();
    if (!touch || !checker)
        return;
    if (touch->TouchDown()) {
        // A press on the user interface (a button over the board) is a press elsewhere.
        const engine::Vec3 p = touch->WorldTouchPosition();
        if (!touch->PressOnUi() && checker->Contains(p)) {
            startPosition = p;
            dragging = true;
            DragStart.Raise();
        }
    } else if (touch->TouchUp()) {
        if (dragging) {
            // Cleared before the event is raised, so handlers already see the drag as over.
            dragging = false;
            if (!DragEnd.Empty())
                DragEnd.Raise(touch->WorldTouchPosition() - startPosition);
        }
    } else if (touch->TouchMove()) {
        if (dragging && !DragMove.Empty())
            DragMove.Raise(touch->WorldTouchPosition() - startPosition);
    }
}

void DragTouchListener::RemapReferences(engine::ReferenceRemap& remap) {
    remap(crossPlatformTouch);
    remap(overlapChecker);
}

}  // namespace glissade
