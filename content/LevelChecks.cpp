#include "content/LevelChecks.h"

#include <fmt/format.h>

namespace glissade {

using namespace toml_reading;

void CheckSwitchWired(const std::filesystem::path& file, char symbol, const LegendEntry& entry,
                      bool hasCircuit) {
    if (entry.pad && entry.pad->kind == PadKind::Switch && !hasCircuit) {
        Fail(file, *entry.source,
             fmt::format("legend '{}' places a switch, but the level has no circuit layer: add "
                         "circuit = \"\"\"...\"\"\" with '+' on the wired squares",
                         symbol));
    }
}

void CheckClosedIn(const std::filesystem::path& file, const Drawing& map,
                   const std::vector<Square>& floor) {
    for (const Square& s : floor) {
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                if (map.At(s.column + dc, s.row + dr) == kOutside) {
                    throw ContentError(file, map.firstLine + s.row, s.column + 1,
                                       "this floor square is open to the outside; close the "
                                       "level with walls ('#')");
                }
            }
        }
    }
}

void CheckPairs(const std::filesystem::path& file, const Legend& legend,
                const Placements& placements) {
    for (const auto& [symbol, e] : legend) {
        const auto squares = placements.find(symbol);
        if (!e.pair || squares == placements.end())
            continue;
        const std::string_view kind = NameOf(e.pad->kind);
        const toml::node& pairNode = *e.source->as_table()->get("pair");
        if (squares->second.size() != 1) {
            Fail(file, *e.source,
                 fmt::format("the {} '{}' stands on {} squares; a paired pad stands on exactly "
                             "one",
                             kind, symbol, squares->second.size()));
        }
        const auto other = legend.find(e.pair);
        if (other == legend.end() || !placements.contains(e.pair)) {
            Fail(file, pairNode,
                 fmt::format("the {} '{}' is paired with '{}', which the map does not place", kind,
                             symbol, e.pair));
        }
        const LegendEntry& partner = other->second;
        if (!partner.pad || partner.pad->kind != e.pad->kind || partner.pair != symbol) {
            Fail(file, pairNode,
                 fmt::format("'{}' must be a {} paired back with '{}' (give it pair = \"{}\")",
                             e.pair, kind, symbol, symbol));
        }
    }
}

void CheckLegendUsed(const std::filesystem::path& file, const Legend& legend,
                     const Placements& placements) {
    for (const auto& [symbol, e] : legend) {
        if (!placements.contains(symbol))
            Fail(file, *e.source, fmt::format("legend '{}' is not used in the map", symbol));
    }
}

}  // namespace glissade
