#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sequence/Sequence.h"

namespace engine {
struct Collision;
}

namespace glissade {

class Block;

// A block with a polarity. Flicked head-on into a resting block of the other polarity, it
// glides into that block's square and the two become one: the block that was hit gains
// every direction and arrow of this one and loses its polarity, and this one is removed.
class MergeableBlock : public engine::ComponentBase<MergeableBlock> {
  public:
    static constexpr float kMergeSeconds = 0.3f;

    // Set by the entity template.
    bool PolarityPositive = true;
    engine::Handle<engine::SpriteRenderer> polarityBadgeBackground;
    engine::Handle<engine::SpriteRenderer> polaritySymbol;
    std::string PolarityPositiveSprite;
    std::string PolarityNegativeSprite;

    // The block this one is merging into, chosen at the collision.
    engine::Handle<MergeableBlock> otherMergeableBlock;

    bool WillBeStoppedByBlockStopper(const Block& block) const;
    // Gives the other block this one's directions and the arrows it lacks, then makes it
    // an ordinary block.
    void TransferArrows();
    // Makes this block an ordinary block: no polarity, no badge, no merging.
    void RemoveMergeableBlockComponent();
    // Moves the first element of the list to its end, `times` times.
    template <class T>
    static std::array<T, 8> RotateList(const std::array<T, 8>& list, int times) {
        std::array<T, 8> rotated;
        const int n = ((times % 8) + 8) % 8;
        for (int i = 0; i < 8; ++i)
            rotated[static_cast<std::size_t>(i)] = list[static_cast<std::size_t>((i + n) % 8)];
        return rotated;
    }
    // The block's turn in eighths, 0 to 7.
    static int RotationSteps(const Block& block);

    void OnCreate() override;
    void OnFrameTick() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void Collided(const engine::Collision& collision);
    void MovementFinished(Block& block);
    engine::Sequence Merge();
    void Unsubscribe();
    void KeepBadgeUpright();

    engine::Handle<Block> block_;
    engine::Event<const engine::Collision&>::Token collidedToken_ = 0;
    engine::Event<Block&>::Token rotatedToken_ = 0;
};

}  // namespace glissade
