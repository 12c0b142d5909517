#pragma once

#include <optional>
#include <string>

#include "content/LevelFile.h"
#include "editor/EditorDraft.h"

namespace glissade {

// The level a board of the editor stands for, as the level loader would have read it from
// its file: its squares, pieces in map order, circuit and the gadgets it uses.
LevelData LevelFromDraft(const EditorDraft& draft);

// A level as a board of the editor: one of the player's own, opened to be changed. What the
// editor cannot draw (a board larger than it takes, the finale's pieces) is left out.
EditorDraft DraftFromLevel(const LevelData& level);

}  // namespace glissade
