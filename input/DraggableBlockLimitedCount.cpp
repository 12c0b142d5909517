/*
 * Gives a block a limited number of moves and shows the number left on it. Each
 * EveryMovementBeforeFinished event of the block takes one off, unless a skip was requested. At
 * zero the entity's drag listener is destroyed, so the block raises no more drags, though it stays
 * in place with its digit.
 */
#include "input/DraggableBlockLimitedCount.h"

#include "core/Block.h"
#include "core/GridHelper.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "input/DragTouchListener.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void DraggableBlockLimitedCount::OnCreate() {
    draggableBlock_ = engine::HandleTo(GetComponent<Block>());
    if (Block* block = draggableBlock_.Get()) {
        finishedToken_ = block->EveryMovementBeforeFinished.Subscribe(
            [this](Block& b) { EveryMovementBeforeFinished(b); });
        rotatedToken_ = block->BlockRotated.Subscribe([this](Block& b) { BlockRotated(b); });
    }
    if (const ColorScheme* scheme = LevelColorScheme(GetScene())) {
        if (auto* plate = plateSprite.Get())
            plate->SetColor(scheme->blockNumberBackground);
        if (auto* digit = digitSprite.Get())
            digit->SetColor(scheme->blockNumberForeground);
    }
    ShowCount();
}

void DraggableBlockLimitedCount::OnDestroy() {
    if (Block* block = draggableBlock_.Get()) {
        block->EveryMovementBeforeFinished.Unsubscribe(finishedToken_);
        block->BlockRotated.Unsubscribe(rotatedToken_);
    }
}

void DraggableBlockLimitedCount::RemapReferences(engine::ReferenceRemap& remap) {
    remap(plateSprite);
    remap(digitSprite);
}

void DraggableBlockLimitedCount::OnFrameTick() {
    ShowCount();
}

void DraggableBlockLimitedCount::ShowCount() {
    // Count is used directly as an index, so showing 3 needs at least four pictures.
    if (Count >= 0 && Count < static_cast<int>(CountSprites.size())) {
        if (auto* digit = digitSprite.Get())
            digit->SetPicture(CountSprites[static_cast<std::size_t>(Count)]);
    } else {
        engine::log::Warning("Invalid Count");
    }
}

void DraggableBlockLimitedCount::EveryMovementBeforeFinished(Block&) {
    if (Count <= 0)
        return;
    // A skip serves one movement only. If it is tied to a square and the block ended elsewhere,
    // the skip is still used up and the count drops: from 3 to 2, where on the square it would
    // stay 3.
    if (skipNextDecrement_) {
        skipNextDecrement_ = false;
        const bool here =
            !skipOnlyOn_ || GridHelper::OnSameSquare(GetEntity().Position(), *skipOnlyOn_);
        skipOnlyOn_.reset();
        if (here)
            return;
    }
    --Count;
    ShowCount();
    if (Count == 0) {
        countedDown_ = true;
        if (auto* listener = GetComponent<DragTouchListener>())
            GetScene().Destroy(*listener);
    }
}

void DraggableBlockLimitedCount::BlockRotated(Block& block) {
    // The opposite of the block's turn cancels it, so the digit stays upright.
    if (auto* digit = digitSprite.Get())
        digit->GetEntity().SetLocalRotation(-block.GetEntity().LocalRotation());
}

}  // namespace glissade
