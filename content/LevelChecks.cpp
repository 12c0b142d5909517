/*
 * Looks for faults in a level that has been read: some make it unplayable, others are likely
 * slips. The Check functions throw a ContentError at the first fault they meet, while the Warn
 * functions log one and let the level through. They share no state; each is given the legend,
 * drawing or level data it needs. Squares count from 0 and are turned into a file line and column
 * for the message. The vortex search differs from the rest: it plays trial moves on the board
 * model instead of reading the level's data.
 */
#include "content/LevelChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "content/BoardModelBuilder.h"
#include "content/ContentError.h"
#include "content/LevelLimits.h"
#include "core/model/BoardRules.h"
#include "engine/core/Log.h"

namespace glissade {

using namespace toml_reading;

// Asks only that a circuit layer exists, not that the switch or anything else stands on it.
void CheckSwitchWired(const std::filesystem::path& file, char symbol, const LegendEntry& entry,
                      bool hasCircuit) {
    if (entry.pad && entry.pad->kind == PadKind::Switch && !hasCircuit) {
        Fail(file, *entry.source,
             fmt::format("legend '{}' places a switch, but the level has no circuit layer: add "
                         "circuit = \"\"\"...\"\"\" with '+' on the wired squares",
                         symbol));
    }
}

// Looks at all eight neighbours, corners included, since blocks can also move diagonally. For a
// floor square at the drawing's edge this asks Map.At for squares off the drawing, such as column
// -1.
void CheckClosedIn(const std::filesystem::path& file, const Drawing& map,
                   const std::vector<Square>& floor) {
    for (const Square& s : floor) {
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                if (map.At(s.column + dc, s.row + dr) == kOutside) {
                    // The drawing's row 0 is on firstLine, and columns in a message count from 1.
                    throw ContentError(file, map.firstLine + s.row, s.column + 1,
                                       "this floor square is open to the outside; close the "
                                       "level with walls ('#')");
                }
            }
        }
    }
}

// Expects an entry with a pair to have a pad and a "pair" key in its table, as both are
// dereferenced unchecked. Each placed key is checked from its own side, so the partner's number of
// squares is tested when the loop reaches the partner.
void CheckPairs(const std::filesystem::path& file, const Legend& legend,
                const Placements& placements) {
    for (const auto& [symbol, e] : legend) {
        const auto squares = placements.find(symbol);
        // A paired key that the map does not use is passed over here; CheckLegendUsed tells of it.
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
        const char pair = *e.pair;
        const auto other = legend.find(pair);
        if (other == legend.end() || !placements.contains(pair)) {
            Fail(file, pairNode,
                 fmt::format("the {} '{}' is paired with '{}', which the map does not place", kind,
                             symbol, pair));
        }
        const LegendEntry& partner = other->second;
        // An empty pair compares unequal to any symbol, so a partner with no pair of its own fails
        // here too.
        if (!partner.pad || partner.pad->kind != e.pad->kind || partner.pair != symbol) {
            Fail(file, pairNode,
                 fmt::format("'{}' must be a {} paired back with '{}' (give it pair = \"{}\")",
                             pair, kind, symbol, symbol));
        }
    }
}

void CheckLimits(const std::filesystem::path& file, const Drawing& map, const LevelData& level) {
    auto tooMany = [&](Square at, std::string_view what, int limit) {
        throw ContentError(
            file, map.firstLine + at.row, at.column + 1,
            fmt::format("a level holds at most {} {}: this is one more", limit, what));
    };
    // Indexes count from 0, so the entry at kMaxLevelBlocks is the first one past the limit.
    if (level.blocks.size() > static_cast<std::size_t>(kMaxLevelBlocks))
        tooMany(level.blocks[kMaxLevelBlocks].square, "blocks (bots included)", kMaxLevelBlocks);
    if (level.pads.size() > static_cast<std::size_t>(kMaxLevelPads))
        tooMany(level.pads[kMaxLevelPads].square, "pads", kMaxLevelPads);
    int switches = 0;
    int wired = 0;
    for (const LevelPadEntry& pad : level.pads) {
        // The count goes up only for a switch, as && stops before the increment for other kinds.
        if (pad.kind == PadKind::Switch && ++switches > kMaxLevelSwitches)
            tooMany(pad.square, "switches", kMaxLevelSwitches);
        const bool switchable = PadWired(pad.kind);
        const bool onWire = std::find(level.circuit.begin(), level.circuit.end(), pad.square) !=
                            level.circuit.end();
        // Order matters here as well: a gadget off the circuit is not counted, however many of
        // them the level has.
        if (switchable && onWire && ++wired > kMaxLevelWiredGadgets) {
            tooMany(pad.square, "targets, rotation pads and vortices on the circuit",
                    kMaxLevelWiredGadgets);
        }
    }
}

// Passes as soon as one draggable block has one direction. Otherwise it falls through to one of
// two faults: no draggable block at all, or draggable blocks that all have an empty allow, told at
// the first of them.
void CheckPlayable(const std::filesystem::path& file, const toml::node& mapNode, const Drawing& map,
                   const Legend& legend, const LevelData& level) {
    const bool goal = std::any_of(level.pads.begin(), level.pads.end(), [](const auto& pad) {
        return pad.kind == PadKind::Target || pad.kind == kFinalePad;
    });
    if (!goal) {
        Fail(file, mapNode,
             fmt::format("the level has no target, so it can never be solved: place one with "
                         "pad = \"target\" (the final level has a {} instead)",
                         NameOf(kFinalePad)));
    }
    const LevelBlockEntry* firstFlicked = nullptr;
    for (const LevelBlockEntry& block : level.blocks) {
        if (block.kind != BlockKind::Draggable)
            continue;
        const AllowedDirections& a = block.allow;
        if (a.up || a.right || a.down || a.left || a.AnyDiagonal())
            return;
        if (!firstFlicked)
            firstFlicked = &block;
    }
    if (!firstFlicked) {
        Fail(file, mapNode,
             "the level has no block for the player to flick: place one with "
             "block = \"draggable\" (bots move only after the player's moves)");
    }
    // The block's symbol in the map leads back to its legend entry, so that the message can point
    // at the allow value itself. The entry must have that key, as it is dereferenced unchecked.
    const LegendEntry& entry = legend.at(map.At(firstFlicked->square));
    Fail(file, *entry.source->as_table()->get("allow"),
         "no block can ever move: every block the player flicks has allow = []; give one at "
         "least one direction");
}

void WarnUnswitchedCircuit(const std::filesystem::path& file, const toml::node& circuitNode,
                           const LevelData& level) {
    const bool switched = std::any_of(level.pads.begin(), level.pads.end(),
                                      [](const auto& pad) { return pad.kind == PadKind::Switch; });
    if (level.hasCircuit && !switched) {
        const auto& at = circuitNode.source().begin;
        // Made for its message with file, line and column, and not thrown.
        const ContentError warning(file, static_cast<int>(at.line), static_cast<int>(at.column),
                                   "the level has a circuit but no switch: no switch ever "
                                   "turns off the targets, rotation pads and vortices on it");
        engine::log::Warning("{}", warning.what());
    }
}

std::optional<VortexLoop> FindVortexLoop(const LevelData& level) {
    // Without a vortex there can be no loop, so the board model is not built.
    if (std::none_of(level.pads.begin(), level.pads.end(),
                     [](const LevelPadEntry& pad) { return pad.kind == PadKind::Vortex; })) {
        return std::nullopt;
    }
    try {
        return FindVortexLoop(level, BuildBoardModel(level));
    } catch (const ContentError&) {
        return std::nullopt;  // beyond the model: the load reports what it cannot hold
    }
}

// Returns the first loop found, going through the vortices in pad order and the directions in
// model order, or nullopt if every trial move ends.
std::optional<VortexLoop> FindVortexLoop(const LevelData& level, const BoardModel& model) {
    // Indexed by the model's direction number, so the order must follow that of layout.step.
    constexpr const char* kWay[model::kDirections] = {
        "right", "up and right",  "up",   "up and left",
        "left",  "down and left", "down", "down and right"};
    // A lone block flicked into each vortex each way it can come in by, every wire live: the
    // rules say whether the move ever ends.
    model::Board alone = model.board;
    alone.blockCount = 1;
    alone.blocks = {};
    // All 32 bits set: every wire counts as switched on, whatever state the level starts in.
    alone.switchedOn = ~std::uint32_t{0};
    for (const LevelPadEntry& entered : level.pads) {
        if (entered.kind != PadKind::Vortex)
            continue;
        const int square = ModelSquare(level, entered.square);
        for (int d = 0; d < model::kDirections; ++d) {
            // The block starts one step back from the vortex, so that the move carries it in: for
            // square 23 and a step of 1 it starts on 22. A start that is off the board or in a
            // wall is no way in and is skipped.
            const int from = square - model.layout.step[static_cast<std::size_t>(d)];
            if (from < 0 || from >= model.layout.width * model.layout.height ||
                model.layout.wall[static_cast<std::size_t>(from)] != 0) {
                continue;
            }
            // Each trial starts from a fresh copy, so one move cannot affect the next.
            model::Board board = alone;
            board.blocks[0].square = static_cast<std::uint16_t>(from);
            const model::Move move{0, static_cast<std::uint8_t>(d), true};
            if (model::Apply(model.layout, board, move).result == model::MoveResult::Endless)
                return VortexLoop{entered.square, kWay[d]};
        }
    }
    return std::nullopt;
}

void WarnVortexLoops(const std::filesystem::path& file, const Drawing& map,
                     const LevelData& level) {
    if (const std::optional<VortexLoop> loop = FindVortexLoop(level)) {
        const ContentError warning(
            file, map.firstLine + loop->vortex.row, loop->vortex.column + 1,
            fmt::format("a block that slides {} into this vortex can go round the vortices for "
                        "ever, coming back into one it has passed: put a wall or a stop pad in "
                        "its way, or move a vortex off the line",
                        loop->way));
        engine::log::Warning("{}", warning.what());
    }
}

void CheckLegendUsed(const std::filesystem::path& file, const Legend& legend,
                     const Placements& placements) {
    // Stops at the first unused key in the legend's own order.
    for (const auto& [symbol, e] : legend) {
        if (!placements.contains(symbol))
            Fail(file, *e.source, fmt::format("legend '{}' is not used in the map", symbol));
    }
}

}  // namespace glissade
