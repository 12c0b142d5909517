#pragma once

#include "core/MoveRules.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace glissade {

class DraggableBlock;
class ItemMoveManager;

// Keyboard play on a desktop: Tab and Shift+Tab move a visible selection between the
// draggable blocks (pressing a block with the mouse selects it too), and the arrow keys
// flick the selected block, through the same rulebook as a drag: what a drag may not do,
// a key may not do either. One per level scene.
class KeyboardBlockSelector : public engine::ComponentBase<KeyboardBlockSelector> {
  public:
    static constexpr int kFrameSortingOrder = 26;  // over the block and its marks

    // The level's turn manager, set by the scene's builder.
    engine::Handle<ItemMoveManager> itemMoveManager;

    DraggableBlock* Selected() const;
    // Moves the selection `step` blocks on in scene order (negative: back), wrapping.
    void SelectNext(int step);
    void Select(DraggableBlock& block);
    // Flicks the selected block along a world direction; gives why not when refused (a
    // flick with nothing selected selects the first block instead).
    MoveRefusal Flick(engine::Vec3 worldDirection);

    void OnFrameTick() override;
    void OnDestroy() override;

  private:
    void ShowFrame();

    engine::Handle<DraggableBlock> selected_;
    engine::Handle<engine::Entity> frame_;
};

}  // namespace glissade
