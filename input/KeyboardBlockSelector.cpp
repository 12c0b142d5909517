/*
 * Lets the keys pick a block and flick it. A frame tick first adopts a block that is being
 * dragged, then drops the frame of a block that is gone, then handles the selection keys and last
 * the flick keys. Selections go through Select, which has ShowFrame rebuild the highlight, and a
 * flick must pass CheckPlayerMove, as a drag does, before the block starts to move.
 */
#include "input/KeyboardBlockSelector.h"

#include <algorithm>

#include "core/Block.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "input/DraggableBlock.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

namespace {

struct KeyFlick {
    engine::Key key;
    engine::Vec3 direction;  // world: y up
};

constexpr KeyFlick kFlicks[] = {
    {engine::Key::FlickLeft, {-1, 0, 0}},      {engine::Key::FlickRight, {1, 0, 0}},
    {engine::Key::FlickUp, {0, 1, 0}},         {engine::Key::FlickDown, {0, -1, 0}},
    {engine::Key::FlickUpLeft, {-1, 1, 0}},    {engine::Key::FlickUpRight, {1, 1, 0}},
    {engine::Key::FlickDownLeft, {-1, -1, 0}}, {engine::Key::FlickDownRight, {1, -1, 0}},
};

}  // namespace

void KeyboardBlockSelector::OnDestroy() {
    if (engine::Entity* frame = frame_.Get())
        GetScene().Destroy(*frame);
}

DraggableBlock* KeyboardBlockSelector::Selected() const {
    DraggableBlock* block = selected_.Get();
    // A block marked for destruction counts as no selection, even while its handle still resolves.
    return block && !block->GetEntity().IsMarkedForDestruction() ? block : nullptr;
}

void KeyboardBlockSelector::Select(DraggableBlock& block) {
    // OnFrameTick passes the same block again on each tick of a drag; returning here keeps the
    // frame from being destroyed and rebuilt every time.
    if (Selected() == &block)
        return;
    selected_ = engine::HandleTo(&block);
    ShowFrame();
}

void KeyboardBlockSelector::SelectNext(int step) {
    const std::vector<DraggableBlock*> blocks = GetScene().FindObjectsOfType<DraggableBlock>();
    if (blocks.empty())
        return;
    const int count = static_cast<int>(blocks.size());
    const auto at = std::find(blocks.begin(), blocks.end(), Selected());
    // With nothing selected, a step forward starts at the first block and a step back at the last.
    // Otherwise the index wraps, and count is added because % keeps the sign: from index 0 of 3
    // blocks, step -1 gives -1, then 2.
    int index;
    if (at == blocks.end())
        index = step >= 0 ? 0 : count - 1;
    else
        index = ((static_cast<int>(at - blocks.begin()) + step) % count + count) % count;
    Select(*blocks[static_cast<std::size_t>(index)]);
}

MoveRefusal KeyboardBlockSelector::Flick(engine::Vec3 worldDirection) {
    DraggableBlock* draggable = Selected();
    // With no selection a flick only picks the first block and moves nothing, yet it also returns
    // None.
    if (!draggable) {
        SelectNext(1);
        return MoveRefusal::None;
    }
    Block* block = draggable->GetBlock();
    const ItemMoveManager* moves = itemMoveManager.Get();
    if (!block || !moves)
        return MoveRefusal::NotPlayerBlock;
    const MoveDecision decision = CheckPlayerMove(*moves, *block, worldDirection);
    // No minimum length applies here, unlike on the release of a drag.
    if (decision.Allowed())
        block->StartMove(decision.movement);
    return decision.refusal;
}

void KeyboardBlockSelector::ShowFrame() {
    if (engine::Entity* old = frame_.Get())
        GetScene().Destroy(*old);
    frame_.Reset();
    DraggableBlock* block = Selected();
    if (!block)
        return;
    // As a child of the block the frame moves along with it, so it is rebuilt only when the
    // selection changes.
    engine::Entity& frame = GetScene().CreateEntity("Keyboard Selection", &block->GetEntity());
    const ColorScheme* scheme = LevelColorScheme(GetScene());
    frame.AddComponent<engine::SpriteRenderer>(
        "selection-frame", scheme ? scheme->UIHighlight : engine::Color::White(),
        kFrameSortingOrder, engine::Vec2{1, 1});
    frame_ = engine::HandleTo(&frame);
}

void KeyboardBlockSelector::OnFrameTick() {
    const engine::InputState& input = GetEngine().Input();
    // A block taken with the mouse or a finger becomes the keyboard's too; the blocks are
    // only looked through while a pointer is down, not on every frame of play.
    if (input.mouseHeld || !input.touches.empty()) {
        for (DraggableBlock* block : GetScene().FindObjectsOfType<DraggableBlock>()) {
            if (block->DraggingActive()) {
                Select(*block);
                break;
            }
        }
    }
    // ShowFrame finds no selection in this case, so it removes the old frame and draws none.
    if (selected_.Get() == nullptr && frame_.Get())
        ShowFrame();  // the selected block is gone
    if (input.KeyDown(engine::Key::SelectNext))
        SelectNext(1);
    if (input.KeyDown(engine::Key::SelectPrevious))
        SelectNext(-1);
    // Comes after the selection keys, so a flick in the same tick acts on the newly selected
    // block.
    for (const KeyFlick& flick : kFlicks) {
        if (input.KeyDown(flick.key))
            Flick(flick.direction);
    }
}

}  // namespace glissade
