#pragma once

// The level list for the project's documentation: every level of the catalogue with its
// gadgets, board and the solver's measures, as a Markdown table and a chart of par through
// the game. Both are made from the level files, never by hand.

#include <cstddef>
#include <string>
#include <vector>

#include "content/GameAssets.h"
#include "progress/SceneReference.h"

namespace glissade {

struct LevelDocRow {
    int place = 0;  // in play order, from 1
    int stage = 0;
    std::string name;
    std::string title;
    std::string gadgets;  // comma-separated; "-" for none
    std::string badge;    // the file's badge name, or empty
    int width = 0;
    int height = 0;
    bool solved = false;  // false when the search stopped at its cap or found nothing
    int par = 0;
    std::size_t reachableStates = 0;
    std::size_t deadEndStates = 0;
    std::size_t optimalFirstMoves = 0;
};

// Loads and measures every level of the catalogue. Throws ContentError.
std::vector<LevelDocRow> MeasureCatalogue(const GameAssets& assets);

// A level's gadgets by name, comma-separated; "-" for none.
std::string GadgetList(const SceneReference& level);

// The Markdown page; `chartLink` is the chart's address relative to the page, or empty.
std::string LevelsMarkdown(const std::vector<LevelDocRow>& rows, const std::string& chartLink,
                           const std::string& command);
// An SVG chart of par against place in play order, stage by stage.
std::string ParChartSvg(const std::vector<LevelDocRow>& rows);

}  // namespace glissade
