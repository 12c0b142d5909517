#pragma once

#include "engine/core/Handle.h"

namespace glissade {

class CrossPlatformTouch;
class ItemMoveManager;

// The one-of-a-kind components of a level scene that the pieces built after them use
// while the level is played. The scene's builder makes them first and hands them to each
// piece as it builds it, so that nothing searches the scene for them on a frame, a move
// or a contact.
struct LevelServices {
    engine::Handle<ItemMoveManager> moves;     // the turn manager
    engine::Handle<CrossPlatformTouch> touch;  // the pointer the blocks' drags follow
};

}  // namespace glissade
