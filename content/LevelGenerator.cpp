#include "content/LevelGenerator.h"

#include "content/LevelChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>

#include "content/BoardModelBuilder.h"
#include "content/ContentError.h"
#include "content/LevelFile.h"
#include "content/LevelLimits.h"
#include "core/model/BoardSnapshot.h"
#include "core/model/Solver.h"
#include "engine/core/StableRandom.h"
#include "engine/io/Device.h"

namespace glissade {

namespace {

// Directions as the board model numbers them: eighths counter-clockwise from right.
constexpr std::uint8_t kStraight = 0x55;  // right, up, left, down
// Bits 1, 3, 5 and 7: up-right, up-left, down-left, down-right. It shares no bit with kStraight,
// and the two together are 0xFF, all eight directions, so masks from each can be joined with | and
// taken apart with &.
constexpr std::uint8_t kDiagonal = 0xAA;

// While searching, every board carries this; the kept ones get a guid of their own.
constexpr const char* kSearchGuid = "00000000-0000-4000-8000-000000000000";

bool Listed(const std::vector<PuzzleGadget>& gadgets, PuzzleGadget g) {
    return std::find(gadgets.begin(), gadgets.end(), g) != gadgets.end();
}

// Whether a listed gadget's row is one `test` picks.
template <class Test>
bool AnyListed(const std::vector<PuzzleGadget>& gadgets, Test test) {
    return std::any_of(gadgets.begin(), gadgets.end(),
                       [&](PuzzleGadget g) { return test(RowOf(g)); });
}

// One thing on one square of the board: a block, or a pad.
struct Piece {
    Square square;
    bool block = false;
    bool bot = false;
    std::uint8_t allow = kStraight;
    int count = 0;
    int heading = 0;
    int turn = 0;
    std::uint8_t marks = 0;         // the model flags of its marking settings
    PadKind pad = PadKind::Target;  // when not a block
    int rotate = 0;
    bool stopping = false;
    bool curtain = false;
    int pair = -1;  // index of the other pad of a pair
};

// The map is framed with '#', and the searches below rely on that frame instead of testing bounds.
// No two pieces share a square, since LevelText draws one character per square.
struct Board {
    int width = 0;
    int height = 0;
    std::vector<std::string> map;  // '#' and '.' only; the pieces stand on it
    std::vector<Piece> pieces;
    // Empty means the level gets no circuit layer at all.
    std::vector<Square> wires;
    std::vector<PuzzleGadget> gadgets;

    bool Has(PuzzleGadget g) const { return Listed(gadgets, g); }
};

// What a draw returns depends on the draws before it. Adding, removing or reordering one anywhere,
// even behind a condition, changes what a given seed makes from that point on.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : random_(seed) {}
    int Range(int from, int to) { return random_.Range(from, to); }
    // Range includes both ends, so 30 passes for 1 to 30 out of 1 to 100; 0 cannot pass and 100
    // cannot fail.
    bool Chance(int percent) { return random_.Range(1, 100) <= percent; }
    // The vector must not be empty, or the range would run from 0 to -1. The result refers into
    // the vector and lasts no longer than it does.
    template <typename T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(Range(0, static_cast<int>(from.size()) - 1))];
    }
    // A Fisher-Yates shuffle from the back, n - 1 draws for n items. std::shuffle does not promise
    // the same order from one standard library to another.
    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
            std::swap(items[static_cast<std::size_t>(i)],
                      items[static_cast<std::size_t>(Range(0, i))]);
    }
    std::uint32_t Next() { return random_.Next(); }

  private:
    engine::StableRandom random_;
};

// A version-4 GUID from the generator, so that the same seed names its levels the same.
std::string GuidFrom(Dice& dice) {
    std::array<std::uint32_t, 4> words{};
    for (std::uint32_t& word : words)
        word = dice.Next();
    return engine::GuidFromWords(words);
}

// How many squares of the inside the pieces take, at the least.
struct Needs {
    int targets = 0;
    int pads = 0;
    int blocks = 0;  // bots included
};

Needs NeedsOf(const GeneratorOptions& o) {
    const auto has = [&](PuzzleGadget g) { return Listed(o.gadgets, g); };
    Needs n;
    n.blocks = o.blocks + (has(PuzzleGadget::BlockBot) ? 1 : 0);
    n.targets = has(kCurtainGadget) ? 0 : std::max(1, o.blocks);
    // One pad for each pad gadget, two for a pair.
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place == GadgetPlace::Pad && has(row.gadget))
            n.pads += PadTakes(row.pad, "pair") ? 2 : 1;
    }
    return n;
}

// Thrown when the walls drawn leave too little floor for the pieces: that board is dropped.
struct NoRoom {};

// ---- Making a board -------------------------------------------------------------------

// Whether every floor square of the map can reach every other through edge neighbours: a
// pocket walled off from the rest is no puzzle, only clutter.
bool FloorJoined(const std::vector<std::string>& map) {
    // Floods outward from the first floor square and compares the squares reached with the squares
    // counted. A map with no floor at all counts as joined, 0 against 0.
    const int height = static_cast<int>(map.size());
    const int width = static_cast<int>(map.front().size());
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(width * height), 0);
    std::deque<Square> queue;
    int floor = 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            if (map[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != '#') {
                ++floor;
                // Nothing is popped during the count, so the queue is empty just until the first
                // floor square is found, and that one becomes the start.
                if (queue.empty()) {
                    queue.push_back({c, r});
                    seen[static_cast<std::size_t>(r * width + c)] = 1;
                }
            }
        }
    }
    int reached = 0;
    while (!queue.empty()) {
        const Square s = queue.front();
        queue.pop_front();
        ++reached;
        constexpr std::array<Square, 4> steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
        for (const Square d : steps) {
            // No bounds test is needed: the queue holds floor squares, which lie inside the walled
            // frame, so a neighbour is at worst a frame square. A map without a closed frame would
            // be read out of range here.
            const Square n{s.column + d.column, s.row + d.row};
            const auto i = static_cast<std::size_t>(n.row * width + n.column);
            if (map[static_cast<std::size_t>(n.row)][static_cast<std::size_t>(n.column)] != '#' &&
                !seen[i]) {
                // Marked when queued, not when popped; otherwise a square reached from two sides
                // would be queued twice and make the count too high.
                seen[i] = 1;
                queue.push_back(n);
            }
        }
    }
    return reached == floor;
}

// The shortest wire from one square to another over floor, through edge neighbours.
std::vector<Square> WireBetween(const Board& board, Square from, Square to) {
    const int width = board.width;
    // For each square, the index of the square it was reached from, or -1 while unvisited. The
    // start points at itself so that it counts as visited.
    std::vector<int> came(static_cast<std::size_t>(board.width * board.height), -1);
    std::deque<Square> queue{from};
    const auto index = [&](Square s) { return static_cast<std::size_t>(s.row * width + s.column); };
    came[index(from)] = static_cast<int>(index(from));
    while (!queue.empty()) {
        const Square s = queue.front();
        queue.pop_front();
        if (s == to)
            break;
        // The order of the steps settles which of several equally short wires is found. Only walls
        // stand in the way; a wire runs under pieces.
        constexpr std::array<Square, 4> steps{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
        for (const Square d : steps) {
            const Square n{s.column + d.column, s.row + d.row};
            if (board.map[static_cast<std::size_t>(n.row)][static_cast<std::size_t>(n.column)] ==
                    '#' ||
                came[index(n)] >= 0)
                continue;
            came[index(n)] = static_cast<int>(index(s));
            queue.push_back(n);
        }
    }
    // Follows the stored squares back from the far end, so the wire lists `to` first and `from`
    // last, both included. On a board 6 wide, index 14 turns back into column 14 % 6 = 2, row 14 /
    // 6 = 2. The wire is empty when there is no way through.
    std::vector<Square> wire;
    if (came[index(to)] < 0)
        return wire;
    for (Square s = to;;) {
        wire.push_back(s);
        if (s == from)
            break;
        const int previous = came[index(s)];
        s = {previous % width, previous / width};
    }
    return wire;
}

// Picks at random between `least` and `most` of the directions set in `from`, with `most` held to
// the number there are. From kStraight, a shuffle to 4, 0, 6, 2 and a count of 2 gives bits 4 and
// 0, the mask 0x11: left and right. With `least` at 0 the mask may come out empty.
std::uint8_t SomeOf(Dice& dice, std::uint8_t from, int least, int most) {
    std::vector<int> bits;
    for (int d = 0; d < 8; ++d) {
        if (from & (1 << d))
            bits.push_back(d);
    }
    dice.Shuffle(bits);
    const int n = dice.Range(least, std::min(most, static_cast<int>(bits.size())));
    std::uint8_t mask = 0;
    for (int i = 0; i < n; ++i)
        mask = static_cast<std::uint8_t>(mask | (1 << bits[static_cast<std::size_t>(i)]));
    return mask;
}

// Returns by value because the vector is local; the reference Dice::Pick gives back would not
// outlive the call.
int Pick(Dice& dice, std::initializer_list<int> values) {
    const std::vector<int> v(values);
    return dice.Pick(v);
}

Board MakeBoard(const GeneratorOptions& o, Dice& dice) {
    const auto has = [&](PuzzleGadget g) { return Listed(o.gadgets, g); };
    // The final piece's board, cleared by its curtain.
    const bool finale = has(kCurtainGadget);
    // A pad that copies blocks: the board must not fill up with copies.
    const bool copier = AnyListed(o.gadgets, [](const GadgetRow& row) {
        return row.place == GadgetPlace::Pad && row.addsBlocks;
    });
    const Needs needs = NeedsOf(o);
    Board board;
    board.width = o.width;
    board.height = o.height;
    board.gadgets = o.gadgets;
    std::sort(board.gadgets.begin(), board.gadgets.end());
    board.gadgets.erase(std::unique(board.gadgets.begin(), board.gadgets.end()),
                        board.gadgets.end());

    // The walled frame, and a few walls inside it where there is room to spare. The final
    // curtain pushes every block straight down to the bottom row, so the final piece's board
    // keeps its inside open and its bottom row for the curtain's pads.
    const int inside = (o.width - 2) * (o.height - 2);
    const int spare = inside - needs.blocks - needs.targets - needs.pads - (finale ? o.width : 0);
    const int maxWalls = finale ? 0 : std::max(0, std::min(spare - 2, inside / 5));
    for (int attempt = 0;; ++attempt) {
        board.map.assign(static_cast<std::size_t>(o.height),
                         std::string(static_cast<std::size_t>(o.width), '#'));
        for (int r = 1; r < o.height - 1; ++r) {
            for (int c = 1; c < o.width - 1; ++c)
                board.map[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '.';
        }
        if (attempt >= 8)
            break;  // an open board, then
        const int walls = dice.Range(0, maxWalls);
        for (int i = 0; i < walls; ++i) {
            const int c = dice.Range(1, o.width - 2);
            const int r = dice.Range(1, o.height - 2);
            board.map[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '#';
        }
        if (FloorJoined(board.map))
            break;
    }

    std::vector<Square> free;
    const int lastRow = finale ? o.height - 3 : o.height - 2;
    for (int r = 1; r <= lastRow; ++r) {
        for (int c = 1; c < o.width - 1; ++c) {
            if (board.map[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '.')
                free.push_back({c, r});
        }
    }
    dice.Shuffle(free);
    const auto take = [&]() {
        if (free.empty())
            throw NoRoom();
        const Square s = free.back();
        free.pop_back();
        return s;
    };
    const auto addPad = [&](PadKind kind) -> Piece& {
        Piece p;
        p.pad = kind;
        p.square = take();
        board.pieces.push_back(p);
        return board.pieces.back();
    };
    const auto addPair = [&](PadKind kind) {
        const int first = static_cast<int>(board.pieces.size());
        addPad(kind).pair = first + 1;
        addPad(kind).pair = first;
    };

    // The player's blocks. A rotation pad only matters to a block that cannot go every way,
    // and a diagonal gadget to one that goes diagonally.
    const bool rotation =
        has(PuzzleGadget::FloorRotateStopping) || has(PuzzleGadget::FloorRotateNonStopping);
    const int firstBlock = static_cast<int>(board.pieces.size());
    for (int i = 0; i < o.blocks; ++i) {
        Piece p;
        p.block = true;
        p.square = take();
        if ((rotation && i == 0) || dice.Chance(30))
            p.allow = SomeOf(dice, kStraight, 1, 3);
        if (copier) {
            // Blocks that go two ways at right angles never come back to where they were,
            // so a pad copies them a few times, not until the board is full.
            const int first = 2 * dice.Range(0, 3);
            p.allow = static_cast<std::uint8_t>((1 << first) | (1 << ((first + 2) % 8)));
        }
        if (has(PuzzleGadget::BlockDiagonal) && (i == 0 || dice.Chance(40))) {
            switch (dice.Range(0, 2)) {
                case 0:
                    p.allow = kStraight | kDiagonal;
                    break;
                case 1:
                    p.allow = kDiagonal;
                    break;
                default:
                    p.allow = static_cast<std::uint8_t>(SomeOf(dice, kDiagonal, 1, 3) |
                                                        SomeOf(dice, kStraight, 0, 2));
            }
        }
        board.pieces.push_back(p);
    }
    const auto blockAt = [&](int i) -> Piece& {
        return board.pieces[static_cast<std::size_t>(firstBlock + i)];
    };
    if (has(PuzzleGadget::BlockLimited)) {
        // One block counted (now and then two): a level where every block is counted is
        // seldom solvable at all.
        const int limited = o.blocks > 2 && dice.Chance(30) ? 2 : 1;
        for (int i = 0; i < limited; ++i)
            blockAt(i).count = dice.Range(1, 4);
    }
    if (has(PuzzleGadget::BlockPainter)) {
        // A painter that goes every way paints a new pattern with every move, and the
        // positions to search grow past counting; two or three ways keep them in bounds.
        Piece& painter = blockAt(dice.Range(0, o.blocks - 1));
        painter.marks |= model::BlockState::Painter;
        if ((painter.allow & kDiagonal) == 0)
            painter.allow = SomeOf(dice, kStraight, 2, 3);
    }
    if (has(PuzzleGadget::BlockMergeable)) {
        // Two blocks that each go only one way, across each other: merged, they go both.
        Piece& a = blockAt(0);
        Piece& b = blockAt(1);
        const bool upDown = dice.Chance(50);
        a.allow = upDown ? 0x44 : 0x11;
        b.allow = upDown ? 0x11 : 0x44;
        a.marks |= model::BlockState::Positive;
        b.marks |= model::BlockState::Negative;
    }
    if (has(PuzzleGadget::BlockBot)) {
        Piece p;
        p.block = true;
        p.bot = true;
        p.square = take();
        p.heading = Pick(dice, {0, 90, 180, 270});
        p.turn = Pick(dice, {0, 90, -90, 180});
        board.pieces.push_back(p);
    }

    // The pads.
    int targets = needs.targets;
    if (has(PuzzleGadget::BlockMergeable))
        targets = std::max(1, targets - 1);  // two blocks become one
    if (copier && dice.Chance(50))
        ++targets;  // a copy to place as well
    // A wired target needs a block on the switch besides the ones on the targets.
    const bool switchHelp =
        has(PuzzleGadget::BlockBot) ||
        AnyListed(o.gadgets, [](const GadgetRow& row) { return row.addsBlocks; });
    if (has(PuzzleGadget::FloorSwitch) && !switchHelp && targets >= o.blocks && targets > 1)
        --targets;
    for (int i = 0; i < targets; ++i)
        addPad(PadKind::Target);
    const int rotateMost = has(PuzzleGadget::BlockDiagonal) ? 7 : 3;
    const auto turnAmount = [&] {
        const int amounts[] = {90, -90, 180, 45, -45, 135, -135};
        return amounts[dice.Range(0, rotateMost - 1)];
    };
    if (has(PuzzleGadget::FloorRotateStopping)) {
        for (int i = dice.Range(1, 2); i > 0; --i) {
            Piece& p = addPad(PadKind::Rotate);
            p.rotate = turnAmount();
            p.stopping = true;
        }
    }
    if (has(PuzzleGadget::FloorRotateNonStopping)) {
        for (int i = dice.Range(1, 2); i > 0; --i)
            addPad(PadKind::Rotate).rotate = turnAmount();
    }
    if (has(PuzzleGadget::FloorStop)) {
        for (int i = dice.Range(1, 2); i > 0; --i)
            addPad(PadKind::Stop);
    }
    if (has(PuzzleGadget::BlockZapper)) {
        for (int i = dice.Range(1, 2); i > 0; --i)
            addPad(PadKind::Zapper);
    }
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place == GadgetPlace::Pad && PadTakes(row.pad, "pair") && has(row.gadget))
            addPair(row.pad);
    }
    if (finale) {
        addPad(kFinalePad);
        for (int c = 1; c < o.width - 1; ++c) {
            Piece p;
            p.pad = CurtainPad();
            p.curtain = true;
            p.square = {c, o.height - 2};
            board.pieces.push_back(p);
        }
    }
    if (has(PuzzleGadget::FloorSwitch)) {
        // A switch wired to one of the gadgets a wire can turn on and off.
        std::vector<Square> switchable;
        for (const Piece& p : board.pieces) {
            if (!p.block && PadWired(p.pad))
                switchable.push_back(p.square);
        }
        const Square at = addPad(PadKind::Switch).square;
        if (!switchable.empty())
            board.wires = WireBetween(board, at, dice.Pick(switchable));
        if (board.wires.empty())
            board.wires.push_back(at);
    }
    return board;
}

// The board without one gadget: its pads taken up, its blocks made ordinary.
Board Without(const Board& board, PuzzleGadget gadget) {
    Board b = board;
    b.gadgets.erase(std::remove(b.gadgets.begin(), b.gadgets.end(), gadget), b.gadgets.end());
    const auto drop = [&](auto test) {
        std::vector<Piece> kept;
        std::vector<int> newIndex(b.pieces.size(), -1);
        for (std::size_t i = 0; i < b.pieces.size(); ++i) {
            if (!test(b.pieces[i])) {
                newIndex[i] = static_cast<int>(kept.size());
                kept.push_back(b.pieces[i]);
            }
        }
        for (Piece& p : kept) {
            if (p.pair >= 0)
                p.pair = newIndex[static_cast<std::size_t>(p.pair)];
        }
        b.pieces = std::move(kept);
    };
    // A pad goes with the gadget it is; the final curtain's pads with the final piece.
    if (RowOf(gadget).place == GadgetPlace::Pad) {
        drop([gadget](const Piece& p) {
            return !p.block && GadgetOfPad(p.pad, p.stopping, p.curtain) == gadget;
        });
    }
    switch (gadget) {
        case PuzzleGadget::BlockLimited:
            for (Piece& p : b.pieces)
                p.count = 0;
            break;
        case PuzzleGadget::BlockDiagonal:
            for (Piece& p : b.pieces)
                p.allow &= kStraight;
            break;
        case PuzzleGadget::BlockBot:
            drop([](const Piece& p) { return p.bot; });
            break;
        case PuzzleGadget::FloorSwitch:
            b.wires.clear();
            break;
        default:  // the pads, dropped above, and the marking settings, taken off below
            break;
    }
    for (Piece& p : b.pieces)
        p.marks = static_cast<std::uint8_t>(p.marks & ~SettingFlags(RowOf(gadget)));
    return b;
}

// ---- Writing a board as a level file ---------------------------------------------------

std::string LegendEntryText(const Piece& p, const std::string& pairKey) {
    std::vector<std::string> fields;
    if (p.block) {
        fields.push_back(fmt::format("block = \"{}\"", p.bot ? "bot" : "draggable"));
        if (!p.bot && p.allow != kStraight) {
            std::string list;
            // Listed as a player reads them: up first, then round clockwise.
            for (const int d : {2, 1, 0, 7, 6, 5, 4, 3}) {
                if (p.allow & (1 << d))
                    list +=
                        fmt::format("{}\"{}\"", list.empty() ? "" : ", ", model::DirectionName(d));
            }
            fields.push_back("allow = [" + list + "]");
        }
        if (p.count > 0)
            fields.push_back(fmt::format("count = {}", p.count));
        if (p.bot) {
            fields.push_back(fmt::format("heading = {}", p.heading));
            if (p.turn != 0)
                fields.push_back(fmt::format("turn = {}", p.turn));
        }
        for (const GadgetRow& row : kGadgetTable) {
            const SettingValue* value = MarksBlocks(row) ? SettingValueOf(row, p.marks) : nullptr;
            if (!value)
                continue;
            const bool boolean = value->text == "true";
            fields.push_back(boolean ? fmt::format("{} = true", row.word)
                                     : fmt::format("{} = \"{}\"", row.word, value->text));
        }
    } else {
        fields.push_back(fmt::format("pad = \"{}\"", NameOf(p.pad)));
        if (p.pad == PadKind::Rotate) {
            fields.push_back(fmt::format("rotate = {}", p.rotate));
            if (p.stopping)
                fields.emplace_back("stopping = true");
        }
        if (p.curtain)
            fields.emplace_back("curtain = true");
        if (!pairKey.empty())
            fields.push_back(fmt::format("pair = \"{}\"", pairKey));
    }
    std::string text = "{ ";
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += (i == 0 ? "" : ", ") + fields[i];
    return text + " }";
}

// The defaults serve for boards still being searched; GenerateLevels fills in the rest for the
// ones it keeps. A par of 0 writes no par line.
struct FileHeader {
    std::vector<std::string> comments;
    std::string guid = kSearchGuid;
    std::string name = "gen";
    std::string title = "Generated";
    int scheme = 0;
    int par = 0;
};

// Works in two passes: the first gives each piece its key, the second writes the legend. They
// cannot be merged, because the first pad of a pair has to name the key of the second, which comes
// later in the list.
std::string LevelText(const Board& board, const FileHeader& header) {
    // Legend keys: targets are 'x' as in the shipped levels; everything else takes the next
    // free letter, and pieces that are alike share one.
    static constexpr std::string_view kKeys =
        "abcdefghijklmnopqrstuvwyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<char> keys(board.pieces.size(), 0);
    std::map<std::string, char> shared;
    std::size_t nextKey = 0;
    // The list leaves out 'x', so a fresh key cannot clash with the targets. It holds 25 + 26 + 10
    // = 61 keys; running out throws past ModelOf, which catches only ContentError, and ends the
    // run.
    const auto freshKey = [&] {
        if (nextKey >= kKeys.size())
            throw std::logic_error("more kinds of piece than legend keys");
        return kKeys[nextKey++];
    };
    for (std::size_t i = 0; i < board.pieces.size(); ++i) {
        const Piece& p = board.pieces[i];
        // Each pad of a pair gets a key of its own, because its partner's entry refers to it by
        // that key.
        if (p.pair >= 0) {
            keys[i] = freshKey();
            continue;
        }
        const std::string entry = LegendEntryText(p, "");
        const auto it = shared.find(entry);
        if (it != shared.end()) {
            keys[i] = it->second;
        } else {
            keys[i] = !p.block && p.pad == PadKind::Target ? 'x' : freshKey();
            shared.emplace(entry, keys[i]);
        }
    }

    std::string text;
    for (const std::string& line : header.comments)
        text += "# " + line + "\n";
    text += fmt::format("guid = \"{}\"\n", header.guid);
    text += fmt::format("name = \"{}\"\n", header.name);
    text += fmt::format("title = \"{}\"\n", header.title);
    text += fmt::format("scheme = {}\n", header.scheme);
    std::string gadgets;
    for (const PuzzleGadget g : board.gadgets)
        gadgets += fmt::format("{}\"{}\"", gadgets.empty() ? "" : ", ", NameOf(g));
    text += "gadgets = [" + gadgets + "]\n";
    if (header.par > 0)
        text += fmt::format("par = {}\n", header.par);

    std::vector<std::string> map = board.map;
    for (std::size_t i = 0; i < board.pieces.size(); ++i) {
        const Square s = board.pieces[i].square;
        map[static_cast<std::size_t>(s.row)][static_cast<std::size_t>(s.column)] = keys[i];
    }
    text += "\nmap = \"\"\"\n";
    for (const std::string& row : map)
        text += row + "\n";
    text += "\"\"\"\n";
    if (!board.wires.empty()) {
        // Drawn over the bare map, walls and floor without the pieces, so a wire under a pad or
        // block still shows as '+'.
        std::vector<std::string> circuit = board.map;
        for (const Square s : board.wires)
            circuit[static_cast<std::size_t>(s.row)][static_cast<std::size_t>(s.column)] = '+';
        text += "\ncircuit = \"\"\"\n";
        for (const std::string& row : circuit)
            text += row + "\n";
        text += "\"\"\"\n";
    }

    std::map<char, std::string> legend;
    for (std::size_t i = 0; i < board.pieces.size(); ++i) {
        const Piece& p = board.pieces[i];
        const std::string pairKey =
            p.pair >= 0 ? std::string(1, keys[static_cast<std::size_t>(p.pair)]) : "";
        // Pieces that share a key have the same text, so it does not matter that emplace keeps the
        // first. The keys are letters and digits, which TOML takes without quotes.
        legend.emplace(keys[i], LegendEntryText(p, pairKey));
    }
    if (!legend.empty()) {
        text += "\n[legend]\n";
        for (const auto& [key, entry] : legend)
            text += fmt::format("{} = {}\n", key, entry);
    }
    return text;
}

// ---- Measuring ---------------------------------------------------------------------------

std::optional<BoardModel> ModelOf(const Board& board, int schemeCount) {
    // Goes through the text and the parser rather than building the model directly, so the level
    // checks apply to each candidate. A board they refuse comes back as no model, not as an
    // exception.
    try {
        const LevelData level =
            ParseLevel(LevelText(board, {}), "generated.toml", schemeCount, LevelUse::Generated);
        BoardModel model = BuildBoardModel(level);
        // A board whose vortices can send a block round for ever is no level to ship.
        if (FindVortexLoop(level, model))
            return std::nullopt;
        return model;
    } catch (const ContentError&) {
        return std::nullopt;
    }
}

// Whether the level needs the gadget: without it the board cannot be solved, or not in as
// few moves (a gadget that only makes it longer is one the solution takes in its stride, and
// one the player must still reckon with). Unknown when the search reaches its cap.
bool Needed(model::Solver& solver, const Board& board, PuzzleGadget gadget, int par,
            const GeneratorOptions& o) {
    const std::optional<BoardModel> model = ModelOf(Without(board, gadget), o.schemeCount);
    if (!model)
        return true;  // no level at all without it
    const model::Solution without =
        solver.Solve(model->layout, model->board, {.maxStates = o.maxStates});
    // A search cut short proves nothing either way, so the gadget counts as not needed and the
    // board is dropped.
    if (without.exhausted)
        return false;
    // Any other length counts, shorter as well as longer. With a par of 7, a board solved in 5 or
    // 9 without the gadget needs it; one solved in 7 does not.
    return !without.solved || static_cast<int>(without.moves.size()) != par;
}

// A count only matters when it bites: the block counted is the one the shortest free
// solution moves most, and it gets fewer moves than that solution gives it.
void CountTheBusiestBlock(model::Solver& solver, Board& board, Dice& dice,
                          const GeneratorOptions& o) {
    // Solves the board with the limits lifted, then sets new counts from that solution. Where
    // there is no model or no solution, the counts MakeBoard drew are left alone.
    const std::optional<BoardModel> model =
        ModelOf(Without(board, PuzzleGadget::BlockLimited), o.schemeCount);
    if (!model)
        return;
    const model::Solution free =
        solver.Solve(model->layout, model->board, {.maxStates = o.maxStates});
    if (!free.solved)
        return;
    std::vector<int> uses(model::kMaxBlocks, 0);
    for (const model::Move& move : free.moves)
        ++uses[move.block];
    const auto busiest = std::max_element(uses.begin(), uses.begin() + model->board.blockCount);
    // A block moved once cannot be given less: the count would be 0, which means no limit. A block
    // moved 4 times gets 1 to 3.
    if (busiest == uses.begin() + model->board.blockCount || *busiest < 2)
        return;
    // The model may hold its blocks in another order than the board's pieces, so the block is
    // matched by its square, numbered row by row from the top left. Every other block loses its
    // count.
    const int square = model->board.blocks[static_cast<std::size_t>(busiest - uses.begin())].square;
    for (Piece& p : board.pieces) {
        if (!p.block)
            continue;
        const bool counted = p.square.row * board.width + p.square.column == square;
        p.count = counted ? dice.Range(1, *busiest - 1) : 0;
    }
}

}  // namespace

// Par carries most of the weight. A par of 8 with 40% dead ends and 2 optimal first moves scores 8
// + 2 + 1 = 11. A single right first move adds 2, the most that term can give, and the max keeps a
// count of 0 from dividing by zero.
double InterestScore(int par, double deadEndShare, std::size_t optimalFirstMoves) {
    return static_cast<double>(par) + 5.0 * deadEndShare +
           2.0 / static_cast<double>(std::max<std::size_t>(1, optimalFirstMoves));
}

std::string GeneratorProblem(const GeneratorOptions& o) {
    const auto has = [&](PuzzleGadget g) { return Listed(o.gadgets, g); };
    if (o.width < 4 || o.height < 4 || o.width > kMaxLevelColumns || o.height > kMaxLevelRows) {
        return fmt::format(
            "a board of {}x{} cannot be made: the size counts the walled frame, so each side "
            "takes 4 to {} squares",
            o.width, o.height, kMaxLevelColumns);
    }
    if (o.blocks < 1)
        return "a board needs at least 1 block for the player (--blocks)";
    if (o.blocks > kMaxGeneratedBlocks)
        return fmt::format("a board holds at most {} blocks", kMaxGeneratedBlocks);
    if (has(PuzzleGadget::BlockMergeable) && o.blocks < 2)
        return "BlockMergeable needs two blocks to merge: --blocks 2 or more";
    if (has(kCurtainGadget)) {
        const std::string_view finale = NameOf(kCurtainGadget);
        for (const GadgetRow& row : kGadgetTable) {
            if (row.place == GadgetPlace::Pad && row.turnsAside && has(row.gadget)) {
                return fmt::format(
                    "{} cannot go with {}: the final curtain pushes every block straight "
                    "down, and the pad would turn it aside",
                    finale, NameOf(row.gadget));
            }
        }
        if (o.height < 5)
            return fmt::format("a {} board needs 5 rows or more: its bottom row is the curtain's",
                               finale);
    }
    const Needs needs = NeedsOf(o);
    const int inside = (o.width - 2) * (o.height - 2) - (has(kCurtainGadget) ? o.width - 2 : 0);
    const int pieces = needs.blocks + needs.targets + needs.pads + 1;  // one cloned target more
    if (pieces + 1 > inside) {
        return fmt::format(
            "a {}x{} board has {} squares inside its frame: too few for {} blocks, their "
            "targets and the gadgets (they take {} and need a free square to move into)",
            o.width, o.height, inside, o.blocks, pieces);
    }
    if (o.minPar < 1)
        return "--min-par is at least 1";
    if (o.count < 1 || o.tries < 1)
        return "--count and --tries are at least 1";
    if (o.schemeCount < 1)
        return "there are no colour schemes to give a level";
    return {};
}

GeneratorResult GenerateLevels(const GeneratorOptions& o) {
    if (const std::string problem = GeneratorProblem(o); !problem.empty())
        throw std::invalid_argument(problem);
    Dice dice(o.seed);
    model::Solver solver;
    GeneratorResult result;
    struct Kept {
        Board board;
        GeneratedLevel level;
    };
    std::vector<Kept> kept;
    for (int attempt = 1; attempt <= o.tries; ++attempt) {
        ++result.tried;
        Board board;
        try {
            board = MakeBoard(o, dice);
        } catch (const NoRoom&) {
            ++result.unbuilt;
            continue;
        }
        if (board.Has(PuzzleGadget::BlockLimited))
            CountTheBusiestBlock(solver, board, dice, o);
        const std::optional<BoardModel> model = ModelOf(board, o.schemeCount);
        if (!model) {
            ++result.unbuilt;
            continue;
        }
        const model::LevelStats stats =
            solver.Analyse(model->layout, model->board, {.maxStates = o.maxStates});
        if (stats.exhausted) {
            ++result.tooBig;
            continue;
        }
        if (!stats.solvable)
            continue;
        ++result.solvable;
        GeneratedLevel level;
        level.candidate = attempt;
        level.par = stats.par;
        level.reachableStates = stats.reachableStates;
        level.deadEndStates = stats.deadEndStates;
        level.optimalFirstMoves = stats.optimalFirstMoves.size();
        if (o.judge) {
            const CandidateBoard candidate{*model,
                                           stats,
                                           solver,
                                           o.maxStates,
                                           board.gadgets,
                                           [&](PuzzleGadget g) {
                    return Needed(solver, board, g, level.par, o); }};
            if (!o.judge(candidate))
                continue;
        } else {
            if (level.par < o.minPar ||
                level.optimalFirstMoves > static_cast<std::size_t>(o.maxFirstMoves) ||
                level.DeadEndShare() * 100.0 < static_cast<double>(o.minDeadEndPercent))
                continue;
            const bool everyGadgetNeeded =
                std::all_of(board.gadgets.begin(), board.gadgets.end(),
                            [&](PuzzleGadget g) { return Needed(solver, board, g, level.par, o); });
            if (!everyGadgetNeeded)
                continue;
        }
        ++result.interesting;
        level.score = InterestScore(level.par, level.DeadEndShare(), level.optimalFirstMoves);
        kept.push_back({board, level});
        if (o.stopAfter > 0 && static_cast<int>(kept.size()) >= o.stopAfter)
            break;
    }

    // The most interesting first; among equals, the one made first.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Kept& a, const Kept& b) { return a.level.score > b.level.score; });
    if (kept.size() > static_cast<std::size_t>(o.count))
        kept.resize(static_cast<std::size_t>(o.count));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        GeneratedLevel& level = kept[i].level;
        FileHeader header;
        header.name = fmt::format("gen-{}-{}", o.seed, i + 1);
        header.title = fmt::format("Untitled {}-{}", o.seed, i + 1);
        header.guid = GuidFrom(dice);
        header.scheme = static_cast<int>(i) % o.schemeCount;
        header.par = level.par;
        if (!o.command.empty())
            header.comments.push_back(fmt::format("Made by: {}", o.command));
        header.comments.push_back(fmt::format(
            "Board {} of the run: par {}, {} positions, {:.0f}% dead ends, {} optimal first "
            "move{}.",
            level.candidate, level.par, level.reachableStates, level.DeadEndShare() * 100,
            level.optimalFirstMoves, level.optimalFirstMoves == 1 ? "" : "s"));
        header.comments.emplace_back(
            "Before shipping: a title, a scheme, a comment saying what the level teaches.");
        level.name = header.name;
        level.text = LevelText(kept[i].board, header);
        result.levels.push_back(level);
    }
    return result;
}

SmallBoardNeeds SmallBoardNeedsOf(const std::vector<PuzzleGadget>& gadgets) {
    const auto has = [&](PuzzleGadget g) {
        return std::find(gadgets.begin(), gadgets.end(), g) != gadgets.end();
    };
    SmallBoardNeeds needs;
    // A pad that brings blocks of its own fills a board with copies, and most boards with
    // one cannot be solved at all: on a smaller one each such board costs fewer positions to
    // rule out.
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place == GadgetPlace::Pad && row.addsBlocks && has(row.gadget))
            needs.smaller = true;
    }
    // Mergeable blocks need two for the merge and one besides.
    needs.blocks = has(PuzzleGadget::BlockMergeable) ? 3 : 2;
    return needs;
}

}  // namespace glissade
