#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sequence/Sequence.h"

namespace glissade {

class DraggableBlock;

// The arrow that shows, while the player drags, where the block would go and how far the
// finger has pulled. Its own x axis points along the drag; it follows its block.
class DraggableBlockDragArrow : public engine::ComponentBase<DraggableBlockDragArrow> {
  public:
    static constexpr float minimumLength = 0.1f;

    void SetParent(DraggableBlock& block);
    void SetLength(float length);
    float Length() const { return length_; }
    bool Shown() const;
    // Fades the arrow out over 15 frame ticks, then removes it.
    void DragComplete();

    void OnCreate() override;
    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void FollowParent();
    engine::Sequence FadeAwayAndDestroy();

    engine::Handle<engine::SpriteRenderer> headRenderer_;
    engine::Handle<engine::SpriteRenderer> tailRenderer_;
    engine::Handle<engine::SpriteRenderer> ballRenderer_;
    float length_ = 0;
    engine::Handle<DraggableBlock> parentBlock_;
};

}  // namespace glissade
