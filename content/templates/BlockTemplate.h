#pragma once

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "content/LevelServices.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

// A resting block: a static body with a 0.9-square solid box (a little under a square,
// so that it slides past neighbours without touching them), the "Block Body" and "Glow"
// sprites, and the inactive collision warning area one unit ahead. A draggable block also
// carries its drag components and an arrow decal for each allowed direction; one with a
// move count shows it on a plate. The block and its drag report to the services' turn
// manager, and the drag follows the services' pointer.
//
// The block's body has mass 0.1, no drag, friction or bounce. With those, the shipped
// interaction settings bring a block from rest to its top speed within about a square,
// and from top speed down to the minimum within the square its warning area looks ahead,
// so every slide reaches the obstacle at minimum speed and stops on the last free square.
engine::Template BlockTemplate(const GameAssets& assets, const ColorScheme& scheme,
                               const LevelBlockEntry& entry, const LevelServices& services);

// The arrow shown while a block is dragged: "Ball" at its origin, "Tail" stretched along
// its x axis, "Head" at the tip.
engine::Template DragArrowTemplate();

}  // namespace glissade
