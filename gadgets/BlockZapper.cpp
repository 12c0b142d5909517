/*
 * Destroys a block that enters the pad's trigger, with an effect, a sound and a buzz, then reports
 * it to the zap listeners in the scene.
 */
#include "gadgets/BlockZapper.h"

#include "core/Block.h"
#include "core/GameSounds.h"
#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/IBlockZapListener.h"
#include "theme/ColorScheme.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void BlockZapper::OnCreate() {
    const ColorScheme* scheme = LevelColorScheme(GetScene());
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (scheme && sprite)
        sprite->SetColor(scheme->zapper);
}

void BlockZapper::OnTriggerEnter(engine::Collider& other) {
    engine::Entity& entity = other.GetEntity();
    auto* block = entity.GetComponent<Block>();
    // A block grazing two zappers at once is destroyed, and its turn ended, only once.
    if (!block || entity.IsMarkedForDestruction())
        return;
    // Built without a parent, so the effect does not go away with the block.
    if (destructionEffect)
        GetScene().Instantiate(destructionEffect, "Zap", nullptr, entity.Position());
    sounds::Play(*this, sounds::kZap);
    sounds::Buzz(*this, sounds::kZapBuzzMs);
    block->Destroy();
    // Listeners get the block after Destroy(), so the object has to outlive that call until this
    // loop ends.
    for (IBlockZapListener* listener : GetScene().FindObjectsOfType<IBlockZapListener>())
        listener->BlockZapped(*block);
}

}  // namespace glissade
