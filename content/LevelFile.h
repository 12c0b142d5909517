#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/GadgetTable.h"
#include "engine/core/Math.h"
#include "engine/tilemap/Tilemap.h"
#include "progress/SceneReference.h"

namespace glissade {

// A square of the level's map: column from the left, row from the top, both from 0, as
// the level file draws it.
struct Square {
    int column = 0;
    int row = 0;
    friend bool operator==(const Square&, const Square&) = default;
};

// The directions a block may be flicked in, relative to the block.
struct AllowedDirections {
    bool up = true;
    bool right = true;
    bool down = true;
    bool left = true;
    bool upRight = false;
    bool downRight = false;
    bool downLeft = false;
    bool upLeft = false;
    bool AnyDiagonal() const { return upRight || downRight || downLeft || upLeft; }
};

// What a legend's `block` places, and what its `pad` places; the names are the level
// file's words for them.
enum class BlockKind { Draggable, Bot };
// Pads are the board model's kinds; their words and gadgets come from the gadget table.
using PadKind = model::PadKind;

inline constexpr std::string_view kBlockKindNames[] = {"draggable", "bot"};

inline std::string_view NameOf(BlockKind kind) {
    return kBlockKindNames[static_cast<std::size_t>(kind)];
}

struct LevelBlockEntry {
    BlockKind kind = BlockKind::Draggable;
    Square square;
    AllowedDirections allow;
    int count = 0;    // moves the block may make; 0 for no limit
    int heading = 0;  // bots: degrees, 0 right, 90 up; a multiple of 45
    int turn = 0;     // bots: degrees turned when the way ahead is taken
    int order = 0;    // bots: place in the bot order (lower moves first; ties in map order)
    // The board model's flags that the block's marking settings give it (the gadget
    // table's rows with values); 0 for a block that carries none.
    std::uint8_t marks = 0;
};

struct LevelPadEntry {
    PadKind kind = PadKind::Target;
    Square square;
    int rotateAmount = 0;   // rotation pads: degrees, counter-clockwise when positive
    bool stopping = false;  // rotation pads: whether the pad also catches passing blocks
    Square pair;            // paired pads: the square of the other pad of the pair
    bool curtain = false;   // one of the final curtain's pads, hidden until it fades them in
};

// A level file, read and checked.
struct LevelData {
    std::filesystem::path file;
    SceneReference reference;
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;  // the map, each row padded with ' ' to the width
    std::vector<Square> walls;
    std::vector<Square> floor;  // every square a block may stand on
    std::vector<LevelBlockEntry> blocks;
    std::vector<LevelPadEntry> pads;
    bool hasCircuit = false;      // whether the level draws a circuit layer
    std::vector<Square> circuit;  // the squares that layer wires
    int par = 0;  // moves in a shortest solution, as the solver finds it; 0 when not given

    // Grid cell of a square: x from the left, y from the bottom.
    engine::Cell CellOf(Square s) const { return {s.column, height - 1 - s.row}; }
    // World position of a square's centre.
    engine::Vec3 CentreOf(Square s) const {
        const engine::Cell c = CellOf(s);
        return {static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f, 0};
    }
    // The square holding a world position (rounded to the nearest centre).
    Square SquareAt(engine::Vec3 world) const;
    // The blocks in the order the level scene holds them, which is the order bots move in:
    // the player's blocks first, then the bots by their order, ties in map order. The board
    // model keeps the same order, so that its bots move as the scene's do.
    std::vector<LevelBlockEntry> BlocksInSceneOrder() const;
};

// What a level text is for. A level the player plays must be winnable at all: it needs a
// target (or, on the final level, the final piece) and a block the player can flick. A board for
// trying the rules on (tests, benchmarks) is a piece of a level and may lack either, and its guid
// need not be a GUID; every other check holds for it as well. A level the generator makes is
// checked as one to play but keeps quiet: what warns a designer (pads that send a block round for
// ever) is the generator's to act on, for every board it tries.
enum class LevelUse { Play, Generated, RuleBoard };

// Reads a level file. `schemeCount` is the number of colour schemes a level may name.
// Throws ContentError with the file, line and fault.
LevelData LoadLevelFile(const std::filesystem::path& file, int schemeCount);
LevelData ParseLevel(std::string_view text, const std::filesystem::path& name, int schemeCount,
                     LevelUse use = LevelUse::Play);

}  // namespace glissade
