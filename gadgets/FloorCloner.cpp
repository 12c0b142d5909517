/*
 * Copies a block that arrives on the pad onto the paired pad, and dissolves the original out and
 * both blocks back in. MovementInAction makes the copy and puts dissolve materials on both blocks,
 * Cloning runs the fade-out, and one FadeIn per block brings it back and restores its materials.
 * The sequences share one map of original materials, which lives until the last of them lets go of
 * it.
 */
#include "gadgets/FloorCloner.h"

#include "core/Block.h"
#include "core/GameSounds.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "gadgets/BotManager.h"
#include "gadgets/PadBadge.h"
#include "theme/ColorScheme.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void FloorCloner::OnCreate() {
    const ColorScheme* scheme = LevelColorScheme(GetScene());
    auto* visual = GetEntity().GetComponentInChildren<engine::SpriteRenderer>(true);
    if (scheme && visual)
        visual->SetColor(scheme->vortex);
    // The outline of the block it makes is drawn in the blocks' colour, which sets a cloner
    // apart from the walls and vortices that share its plate's colour.
    if (const engine::Entity* ghost = GetEntity().FindChild(kGhostChild); ghost && scheme) {
        for (auto* sprite : ghost->GetComponentsInChildren<engine::SpriteRenderer>(true))
            sprite->SetColor(scheme->block);
    }
    if (auto* badge = GetComponent<PadBadge>(); badge && scheme)
        badge->SetSymbolColor(scheme->block);
}

void FloorCloner::MovementInStarted(Block&) {}

void FloorCloner::UseDissolve(engine::Entity& entity, MaterialMap& originals) {
    for (engine::SpriteRenderer* sprite :
         entity.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        // The original material has to be recorded before it is replaced, as FadeIn restores from
        // this list.
        originals.emplace_back(engine::HandleTo(sprite), sprite->GetMaterial());
        // Each renderer dissolves on its own instance.
        sprite->SetMaterial(DissolveMaterial ? std::make_shared<engine::Material>(*DissolveMaterial)
                                             : std::make_shared<engine::Material>());
    }
}

void FloorCloner::SetDissolveStep(engine::Entity& entity, int step) {
    // The step counts wholeness, the material counts dissolve: step dissolveMaximum gives 0, half
    // of it 0.5, and step 0 gives 1.
    const float amount = 1.0f - static_cast<float>(step) / dissolveMaximum;
    for (engine::SpriteRenderer* sprite :
         entity.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (const auto& material = sprite->GetMaterial())
            material->SetFloat("_Amount", amount);
    }
}

void FloorCloner::MovementInAction(Block& block) {
    const FloorPair* paired = PairedObject.Get();
    if (!paired) {
        // Without a pair there is nowhere to put a copy, so the move ends here as an ordinary
        // stop.
        block.StopFinishedDefault();
        return;
    }
    sounds::Play(*this, sounds::kClone);
    auto originals = std::make_shared<MaterialMap>();
    engine::Scene& scene = GetScene();
    engine::Entity& original = block.GetEntity();
    Block* copy = nullptr;
    {
        // Placed before it wakes, so that the copy's turns start from its own square.
        engine::Scene::Batch batch(scene);
        // The same parent keeps a copied bot below the BotManager, which finds its bots among its
        // children.
        engine::Entity& copied = scene.Copy(original, original.Parent());
        copied.SetPosition(paired->GetEntity().Position());
        // Zero scale is what hides the copy while the original dissolves; Cloning sets it back to
        // 1.
        copied.SetLocalScale({0, 0, 0});
        copy = copied.GetComponent<Block>();
    }
    if (copy) {
        // The copy does not inherit the end of this move.
        copy->ThisMovementFinishedUnsubscribe(copy->CurrentHandlerToken());
    }
    // Called once the copy exists, so that it is counted: copying a lone bot makes two, and both
    // then need an order picture.
    if (BotManager* bots = botManager.Get())
        bots->ShowBotOrder();
    UseDissolve(original, *originals);
    if (copy) {
        UseDissolve(copy->GetEntity(), *originals);
        SetDissolveStep(copy->GetEntity(), dissolveMaximum);
    }
    // Both blocks dissolve over several frames; the move ends when they are whole again.
    block.EndMoveLater(
        StartSequence(Cloning(engine::HandleTo(&block), engine::HandleTo(copy), originals)));
}

// Takes handles because either block may be destroyed between frames; each use looks the block up
// again.
engine::Sequence FloorCloner::Cloning(engine::Handle<Block> block, engine::Handle<Block> copy,
                                      std::shared_ptr<MaterialMap> originals) {
    cloning_ = true;
    for (int i = dissolveMaximum; i >= dissolveMinimum; --i) {
        if (Block* b = block.Get())
            SetDissolveStep(b->GetEntity(), i);
        co_await engine::NextFrame();
    }
    cloning_ = false;
    // The fade-ins are started, not awaited, so the block's move ends as they begin and they run
    // on after it.
    StartSequence(FadeIn(block, originals));
    if (Block* c = copy.Get()) {
        c->GetEntity().SetLocalScale({1, 1, 1});
        StartSequence(FadeIn(copy, originals));
    }
    if (Block* b = block.Get())
        b->StopFinishedDefault();
}

engine::Sequence FloorCloner::FadeIn(engine::Handle<Block> block,
                                     std::shared_ptr<MaterialMap> originals) {
    for (int i = dissolveMinimum; i <= dissolveMaximum; ++i) {
        if (Block* b = block.Get())
            SetDissolveStep(b->GetEntity(), i);
        co_await engine::NextFrame();
    }
    Block* b = block.Get();
    if (!b)
        co_return;
    for (auto& [sprite, material] : *originals) {
        engine::SpriteRenderer* s = sprite.Get();
        // The map holds the renderers of both blocks, so each FadeIn picks out those on its own
        // block or below it and leaves the other block's dissolve alone.
        const bool mine = s && (&s->GetEntity() == &b->GetEntity() ||
                                s->GetEntity().IsDescendantOf(b->GetEntity()));
        if (mine)
            s->SetMaterial(material);
    }
}

}  // namespace glissade
