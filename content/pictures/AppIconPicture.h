#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace glissade {

// The colours the game's icon is painted in: those of the menus' scheme.
struct AppIconColours {
    engine::Color ground;  // the menus' floor
    engine::Color block;
    engine::Color arrow;   // the arrow on the block
    engine::Color target;  // the ring the block slides to
};

// The game's icon for a phone's home screen or a browser's tab, `side` pixels square: a
// block on the menus' floor with its arrow, sliding to a target ring. Plain, it is a rounded
// square on transparent. Maskable, the floor fills the whole square (the launcher cuts its
// own shape out of it) and the block and ring keep to the middle 80 per cent, the part
// every launcher's shape leaves whole.
std::shared_ptr<const engine::Image> AppIconPicture(int side, const AppIconColours& colours,
                                                    bool maskable);

}  // namespace glissade
