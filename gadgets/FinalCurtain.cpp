/*
 * Plays out as a single coroutine, KillBlocks, started once the cut-scene player and the player's
 * block have been destroyed. It first raises the zappers' opacity frame by frame, then searches
 * the scene afresh each round, pushes one block and waits for it to settle or vanish. The loop
 * ends when a search finds no block, so it relies on the zappers destroying what is pushed into
 * them.
 */
#include "gadgets/FinalCurtain.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "core/ICreditsMenu.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/BlockZapper.h"

namespace glissade {

namespace {

std::string VectorText(engine::Vec3 v) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
}

}  // namespace

void FinalCurtain::OnCreate() {
    engine::log::Info("FinalCurtain KillBlocks");
    engine::Scene& scene = GetScene();
    if (engine::TimelinePlayer* player = cutScenePlayer.Get())
        scene.Destroy(player->GetEntity());
    if (Block* block = DraggableBlock.Get())
        scene.Destroy(block->GetEntity());
    StartSequence(KillBlocks());
}

engine::Sequence FinalCurtain::KillBlocks() {
    engine::Scene& scene = GetScene();
    // Opacity climbs from 1/30 in the first frame through 0.5 at index 15 to exactly 1 at index
    // 30. The counter is a member, so Index() can report the progress.
    for (index = 1; index <= kZapperFadeFrames; ++index) {
        for (BlockZapper* zapper : scene.FindObjectsOfType<BlockZapper>(true)) {
            engine::Entity& entity = zapper->GetEntity();
            entity.SetActive(true);
            if (auto* sprite = entity.GetComponent<engine::SpriteRenderer>()) {
                engine::Color color = sprite->GetColor();
                color.a = static_cast<float>(index) / kZapperFadeFrames;
                sprite->SetColor(color);
            }
        }
        co_await engine::NextFrame();
    }
    while (true) {
        const std::vector<Block*> blocks = scene.FindObjectsOfType<Block>();
        engine::log::Info("Found {} blocks", blocks.size());
        if (blocks.empty()) {
            if (auto* credits = GetComponent<ICreditsMenu>())
                credits->GoToCreditsMenu();
            co_return;
        }
        // Distance is taken from y = 0 on either side: a block at y = -2 beats one at y = 3. On a
        // tie the one found earlier stays.
        Block* closest = blocks.front();
        for (Block* block : blocks) {
            if (std::abs(block->GetEntity().Position().y) <
                std::abs(closest->GetEntity().Position().y))
                closest = block;
        }
        engine::Entity& entity = closest->GetEntity();
        engine::log::Info("Closest block is {} at {}", entity.Name(),
                          VectorText(entity.Position()));
        if (auto* animator = entity.GetComponent<engine::Animator>())
            entity.RemoveComponent(*animator);
        // Straight down (or up) on the board: a block a rotation pad has turned moves along
        // its own axes, so the push is turned into its frame.
        const bool down = entity.Position().y > 0;
        engine::log::Info("{}", down ? "Moving down" : "Moving up");
        // For a block turned 90 degrees anticlockwise, the board's (0, -1) becomes (-1, 0) in its
        // own frame.
        const engine::Vec2 push = entity.InverseTransformDirection({0, down ? -1.0f : 1.0f});
        // The block may be destroyed during the waits below, so it is followed by handle; the raw
        // pointer must not be used after a co_await.
        const engine::Handle<Block> pushed = engine::HandleTo(closest);
        closest->StartMove({push.x, push.y, 0});
        const float wait = GetEngine().GetRandom().Range(static_cast<float>(kShortestWait),
                                                         static_cast<float>(kLongestWait));
        co_await engine::Seconds(wait);
        // A long slide may outlast the wait; the block is never pushed again mid-slide.
        for (const Block* block = pushed.Get();
             block && !block->GetEntity().IsMarkedForDestruction() && block->Moving();
             block = pushed.Get())
            co_await engine::NextFrame();
    }
}

void FinalCurtain::RemapReferences(engine::ReferenceRemap& remap) {
    remap(DraggableBlock);
    remap(cutScenePlayer);
}

}  // namespace glissade
