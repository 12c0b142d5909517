#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Entity;
class SpriteRenderer;
}  // namespace engine

namespace glissade {

// A block at rest on a pad hides the pad. The badge, a small disc over the block's corner
// with a copy of the pad's picture on it, is shown while a block rests on the pad's square,
// so that the player still sees what the block stands on. The pad's own look sets the
// symbol's picture and colour, so that it follows the pad's state.
class PadBadge : public engine::ComponentBase<PadBadge> {
  public:
    // The badge's entity (shown and hidden as a whole) and its symbol.
    engine::Handle<engine::Entity> badge;
    engine::Handle<engine::SpriteRenderer> symbol;

    void SetSymbolColor(engine::Color color);
    void SetSymbolPicture(const std::string& picture);
    // Whether a block rests on the pad now.
    bool BlockResting() const;

    void OnStart() override;
    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void Show();
};

}  // namespace glissade
