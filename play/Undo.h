#pragma once

#include "engine/core/Engine.h"

namespace glissade {

class GameSession;
class LevelRecorder;

// Takes back the last move of the level being played. The game is deterministic, so the
// level is loaded again as the same visit (no new start, the same visit clock) and every
// move of the attempt but the last is replayed at once, headless, exactly as it was
// played: undo is exact for every gadget. Only outside a frame. Gives false, changing
// nothing, when there is no move to take back or the level is solved.
bool UndoLastMove(engine::Engine& engine, GameSession& session, LevelRecorder& recorder);

}  // namespace glissade
