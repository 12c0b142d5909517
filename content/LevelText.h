#pragma once

// A level written back as a level file: what the editor saves and what a level code is read
// into. The text is canonical: the same level always gives the same text, whatever file it
// was read from (its comments, its legend keys, the order of its legend), and reading it
// gives the same level again.

#include <string>

#include "content/LevelFile.h"

namespace glissade {

// The level file text of `level`, in the format of data/levels/*.toml, `par` included when
// the level has one. Legend keys are given in map order, one per kind of square (a paired pad
// has one of its own), lower-case letters first.
std::string WriteLevelText(const LevelData& level);

// A text as a TOML basic string, quotes included: what a level file holds for a title.
std::string QuotedTomlString(std::string_view text);

}  // namespace glissade
