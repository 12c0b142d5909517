/*
 * Turns the drag events of the block's listener into a selected look, an arrow and, on release, a
 * move. The drag start saves the body's colour and creates the arrow, each movement turns and
 * stretches that arrow, and the end fades it, decides on the move and puts the colour back. The
 * arrow is aimed through the block's own constrainer, while the move comes from CheckPlayerMove,
 * which gets the raw displacement.
 */
#include "input/DraggableBlock.h"

#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "core/ItemMoveManager.h"
#include "core/MoveRules.h"
#include "engine/core/Entity.h"
#include "input/DragTouchListener.h"
#include "input/DraggableBlockDragArrow.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

namespace {
constexpr float kArrowLengthFactor = 0.8f;
}

void DraggableBlock::OnCreate() {
    block_ = engine::HandleTo(GetComponent<Block>());
    draggingActive_ = false;
    dragArrow_.Reset();
    if (auto* listener = dragTouchListener.Get()) {
        startToken_ = listener->DragStart.Subscribe([this] { OnDragStart(); });
        moveToken_ = listener->DragMove.Subscribe([this](engine::Vec3 d) { OnDragMove(d); });
        endToken_ = listener->DragEnd.Subscribe([this](engine::Vec3 d) { OnDragEnd(d); });
    }
    colorScheme_ = LevelColorScheme(GetScene());
    if (auto* block = block_.Get(); block && colorScheme_)
        block->SetDefaultBlockColor(colorScheme_->block);
}

void DraggableBlock::OnDestroy() {
    if (auto* listener = dragTouchListener.Get()) {
        listener->DragStart.Unsubscribe(startToken_);
        listener->DragMove.Unsubscribe(moveToken_);
        listener->DragEnd.Unsubscribe(endToken_);
    }
}

void DraggableBlock::RemapReferences(engine::ReferenceRemap& remap) {
    remap(dragTouchListener);
    remap(dragConstrainer);
    remap(itemMoveManager);
}

DraggableBlockDragArrow* DraggableBlock::DragArrow() const {
    return dragArrow_.Get();
}
Block* DraggableBlock::GetBlock() const {
    return block_.Get();
}

engine::Vec3 DraggableBlock::Constrained(engine::Vec3 d) const {
    const DragConstrainer* constrainer = dragConstrainer.Get();
    if (!constrainer)
        return {};
    // The constrainer works in the block's own frame, so the allowed directions turn with the
    // block, and the result stays in that frame.
    const engine::Vec2 local = GetEntity().InverseTransformDirection(d.XY());
    return constrainer->constrain({local.x, local.y, 0});
}

void DraggableBlock::OnDragStart() {
    draggingActive_ = true;
    if (dragArrowTemplate) {
        engine::Entity& arrow = GetScene().Instantiate(dragArrowTemplate, "Drag Arrow");
        if (auto* component = arrow.GetComponent<DraggableBlockDragArrow>()) {
            component->SetParent(*this);
            dragArrow_ = engine::HandleTo(component);
        }
    }
    if (auto* block = block_.Get()) {
        if (auto* body = block->BlockBody()) {
            // The colour must be read before the selected one is set, because OnDragEnd restores
            // what was saved here.
            blockUnselectedColor_ = body->GetColor();
            if (colorScheme_)
                body->SetColor(colorScheme_->blockSelected);
        }
    }
}

void DraggableBlock::OnDragMove(engine::Vec3 displacement) {
    DraggableBlockDragArrow* arrow = dragArrow_.Get();
    if (!arrow)
        return;
    const engine::Vec3 w = Constrained(displacement);
    const float length = w.Length();
    const float theta = AngleOf(w.XY());
    // The angle is relative to the block, so the block's rotation is added to get back to the
    // world: 45 on a block turned by 90 gives 135.
    arrow->GetEntity().SetRotation(theta + GetEntity().Rotation());
    // A constrained drag of 2 units sets an arrow length of 1.6.
    arrow->SetLength(length * kArrowLengthFactor);
}

void DraggableBlock::OnDragEnd(engine::Vec3 displacement) {
    draggingActive_ = false;
    if (auto* arrow = dragArrow_.Get())
        arrow->DragComplete();
    const ItemMoveManager* moves = itemMoveManager.Get();
    Block* block = block_.Get();
    if (block && moves && interactionSettings) {
        // The minimum is compared with the decision's movement, not with the raw drag, and a
        // movement of exactly that length starts nothing.
        const MoveDecision decision = CheckPlayerMove(*moves, *block, displacement);
        // A short drag is a tap or a shaky finger, not a flick.
        if (decision.Allowed() &&
            decision.movement.Length() > interactionSettings->minimumDragDistance)
            block->StartMove(decision.movement);
    }
    // Runs whether or not a move started, so a refused drag does not leave the block looking
    // selected.
    if (block) {
        if (auto* body = block->BlockBody())
            body->SetColor(blockUnselectedColor_);
    }
}

}  // namespace glissade
