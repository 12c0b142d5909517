#pragma once

#include <optional>
#include <string>

#include "content/LevelFile.h"
#include "editor/EditorDraft.h"

namespace glissade {

// The level a board of the editor stands for, as the level loader would have read it from
// its file: its squares, pieces in map order, circuit and the gadgets it uses.
LevelData LevelFromDraft(const EditorDraft& draft);

// The first thing that keeps a board from being played, said for the player ("No target
// yet: place one"); nothing for a board that can be.
std::optional<std::string> WhyNotPlayable(const EditorDraft& draft);

}  // namespace glissade
