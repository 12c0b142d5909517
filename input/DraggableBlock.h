#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/DragConstrainer.h"
#include "core/InteractionSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace glissade {

class Block;
class DragTouchListener;
class DraggableBlockDragArrow;
class ItemMoveManager;
struct ColorScheme;

// Makes a block playable: shows it selected while dragged, shows the drag arrow, and on
// release snaps the drag to an allowed direction and starts the move when it is long
// enough and no turn is running.
class DraggableBlock : public engine::ComponentBase<DraggableBlock> {
  public:
    // The names of a block's arrow decals, which pads that change directions look up too.
    static constexpr const char* BlockArrowPrefix = DragConstrainer::BlockArrowPrefix;
    static const std::map<int, std::string>& BlockArrowSuffixes() {
        return DragConstrainer::BlockArrowSuffixes();
    }

    std::shared_ptr<const InteractionSettings> interactionSettings;
    engine::Handle<DragTouchListener> dragTouchListener;
    engine::Handle<DragConstrainer> dragConstrainer;
    engine::Template dragArrowTemplate;
    // The level's turn manager, which says whether a move may start now.
    engine::Handle<ItemMoveManager> itemMoveManager;

    bool DraggingActive() const { return draggingActive_; }
    DraggableBlockDragArrow* DragArrow() const;
    Block* GetBlock() const;

    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

    void OnDragStart();
    void OnDragMove(engine::Vec3 displacement);
    void OnDragEnd(engine::Vec3 displacement);

  private:
    engine::Vec3 Constrained(engine::Vec3 worldDisplacement) const;

    engine::Handle<Block> block_;
    bool draggingActive_ = false;
    engine::Handle<DraggableBlockDragArrow> dragArrow_;
    engine::Color blockUnselectedColor_{};
    const ColorScheme* colorScheme_ = nullptr;
    // Our handlers on the listener's events, removed again when we go.
    std::uint64_t startToken_ = 0;
    std::uint64_t moveToken_ = 0;
    std::uint64_t endToken_ = 0;
};

}  // namespace glissade
