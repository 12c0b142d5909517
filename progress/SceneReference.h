#pragma once

#include <string>
#include <vector>

#include "progress/PuzzleGadget.h"

namespace glissade {

// What the rest of the game knows about one level. Authored in the level's file.
struct SceneReference {
    std::string guid;
    std::string menuBadge;  // picture name; empty when the level has no badge
    std::string levelTitle;
    std::string levelPreview;  // picture name of the level's thumbnail
    std::string tilePreview;   // the same in the level tile's shape; empty: levelPreview
    int colorSchemeIndex = 0;
    std::vector<PuzzleGadget> puzzleGadgets;
    std::string levelName;
    int levelSceneBuildIndex = -1;
    // Moves in a shortest solution, as the level's file gives it; 0 when it gives none.
    int par = 0;
};

}  // namespace glissade
