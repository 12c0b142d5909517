/*
 * Keeps a pad's badge in step with the square it lies on: shown while a block stands still there,
 * hidden otherwise. The answer is worked out afresh at the start and on each frame tick, so
 * nothing has to report a block's arrival or departure.
 */
#include "gadgets/PadBadge.h"

#include "core/Block.h"
#include "core/GridHelper.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace glissade {

void PadBadge::SetSymbolColor(engine::Color color) {
    if (auto* sprite = symbol.Get())
        sprite->SetColor(color);
}

void PadBadge::SetSymbolPicture(const std::string& picture) {
    if (auto* sprite = symbol.Get())
        sprite->SetPicture(picture);
}

bool PadBadge::BlockResting() const {
    // A block still gliding over the square does not count.
    const Block* block = GridHelper::OccupiedBy<Block>(GetScene(), GetEntity().Position());
    return block && !block->Moving();
}

void PadBadge::OnStart() {
    Show();
}

void PadBadge::OnFrameTick() {
    Show();
}

void PadBadge::Show() {
    engine::Entity* entity = badge.Get();
    if (!entity)
        return;
    const bool resting = BlockResting();
    if (entity->ActiveSelf() != resting)
        entity->SetActive(resting);
}

void PadBadge::RemapReferences(engine::ReferenceRemap& remap) {
    remap(badge);
    remap(symbol);
}

}  // namespace glissade
