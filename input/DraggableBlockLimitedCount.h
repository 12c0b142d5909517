#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/IMoveLimit.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace glissade {

class Block;

// A block that may move only so many times: shows the moves left on a plate and, at 0,
// stops being draggable.
class DraggableBlockLimitedCount : public engine::ComponentBase<DraggableBlockLimitedCount>,
                                   public IMoveLimit {
  public:
    int Count = 1;
    std::vector<std::string> CountSprites;  // CountSprites[n] is the picture of n
    engine::Handle<engine::SpriteRenderer> plateSprite;
    engine::Handle<engine::SpriteRenderer> digitSprite;

    int MovesLeft() const override { return Count; }
    bool MayMove() const override { return !countedDown_; }
    void SkipNextDecrement() override {
        skipNextDecrement_ = true;
        skipOnlyOn_.reset();
    }
    void SkipNextDecrementOn(engine::Vec3 position) override {
        skipNextDecrement_ = true;
        skipOnlyOn_ = position;
    }

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void EveryMovementBeforeFinished(Block& block);
    void BlockRotated(Block& block);
    void ShowCount();

    bool skipNextDecrement_ = false;
    std::optional<engine::Vec3> skipOnlyOn_;
    bool countedDown_ = false;  // the countdown reached zero
    engine::Handle<Block> draggableBlock_;
    std::uint64_t finishedToken_ = 0;
    std::uint64_t rotatedToken_ = 0;
};

}  // namespace glissade
