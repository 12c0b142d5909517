#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/IBlockSource.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sequence/Sequence.h"
#include "gadgets/BotManager.h"
#include "gadgets/FloorPair.h"

namespace glissade {

// A cloner: a block that comes to rest on it stays, and an identical block appears on the
// paired cloner; both dissolve out and in as it happens.
class FloorCloner : public engine::ComponentBase<FloorCloner, FloorPair>, public IBlockSource {
  public:
    bool FedByAnyBlock() const override { return true; }
    // The child that draws the block a cloner makes, in the blocks' colour.
    static constexpr const char* kGhostChild = "Ghost";
    static constexpr int dissolveMaximum = 10;
    static constexpr int dissolveMinimum = 0;

    // A dissolve with a float "_Amount": 0 shows the sprite whole, 1 dissolves it away.
    std::shared_ptr<const engine::Material> DissolveMaterial;
    // The level's bots, whose order marks count the copy of a bot; empty in a level without
    // bots. Set by the scene's builder.
    engine::Handle<BotManager> botManager;

    void MovementInStarted(Block& block) override;
    void MovementInAction(Block& block) override;
    // Whether a cloning is under way.
    bool Cloning() const { return cloning_; }

    void OnCreate() override;

  private:
    using MaterialMap = std::vector<
        std::pair<engine::Handle<engine::SpriteRenderer>, std::shared_ptr<engine::Material>>>;

    void UseDissolve(engine::Entity& entity, MaterialMap& originals);
    static void SetDissolveStep(engine::Entity& entity, int step);
    engine::Sequence Cloning(engine::Handle<Block> block, engine::Handle<Block> copy,
                             std::shared_ptr<MaterialMap> originals);
    engine::Sequence FadeIn(engine::Handle<Block> block, std::shared_ptr<MaterialMap> originals);

    bool cloning_ = false;
};

}  // namespace glissade
