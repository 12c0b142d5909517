#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace glissade {

class GameSession;

// What the page's scripts may read of the game (the browser tests play by it), as JSON:
//   scene      the current scene's name
//   level      the level's name in a level scene, else ""
//   complete   whether the level is solved; moves: the moves made in it; busy: a turn is
//              under way; stars: the levels the save game holds as completed
//   screen     [width, height] of the canvas in pixels
//   blocks     the player's blocks: {x, y} their centres in canvas pixels from the top left
//   pixelsPerSquare  canvas pixels a grid square spans
//   hint       the hint on show: {x, y} of its block, degrees of its way (0 right, 90 up)
//   viewport   in a level, the room the board is fitted into: {x, y, width, height}
//   board      in a level, the board (walls included) on the screen: {x, y, width, height}
//   dialog     whether the completion dialog is up
//   covered    whether the cover of a scene change is still on the screen (it takes the
//              presses until it has faded out)
//   buttons    the buttons on show: {x, y, width, height, name, text, interactable,
//              reachable}, their rectangles in canvas pixels from the top left; reachable:
//              wholly on the screen, and a tap in its middle lands on it
std::string PageState(engine::Engine& engine, GameSession& session);

}  // namespace glissade
