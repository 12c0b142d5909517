/*
 * Judges a level in two independent ways. CheckBoard collects faults with their squares: its own
 * checks come first, and only a board without errors goes on to the loader and then to the vortex
 * loop test. VerdictSearch explores the positions of a board model breadth first, in slices run by
 * Step, so that a caller can show progress through Verdict between them. Its Store keeps each
 * distinct position once, with the move that first led there and the moves between positions.
 * Finish turns these into the par, a shortest solution and, if the whole space was searched, the
 * number of dead ends.
 */
#include "content/LevelVerdict.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>

#include "content/ContentError.h"
#include "content/LevelChecks.h"
#include "content/LevelLimits.h"
#include "content/LevelText.h"

namespace glissade {

namespace {

using Severity = BoardFault::Severity;

// A linear scan. CheckBoard refuses an oversized board before it starts calling this for square
// after square.
bool Contains(const std::vector<Square>& squares, Square s) {
    return std::find(squares.begin(), squares.end(), s) != squares.end();
}

std::string_view KindName(const LevelPadEntry& pad) {
    return NameOf(pad.kind);
}

// The loader's verdict on the board as a level file, for whatever the checks here do not
// look at themselves: the first fault it finds, on its square when it is on the map.
std::optional<BoardFault> LoaderFault(const LevelData& board) {
    // Works on a copy whose header is filled with fixed values, so that a missing title or name in
    // the caller's level is not reported as a fault of the board. With par at 0 the writer leaves
    // that field out.
    LevelData named = board;
    named.reference.guid = "00000000-0000-4000-8000-000000000000";
    named.reference.levelName = "draft";
    named.reference.levelTitle = "Draft";
    named.reference.colorSchemeIndex = 0;
    named.reference.puzzleGadgets = GadgetsUsed(board);
    named.reference.menuBadge.clear();
    named.par = 0;
    // Declared outside the try block because the handler needs the text to turn a line number back
    // into a map row.
    std::string text;
    try {
        text = WriteLevelText(named);
        // Checked as a level to play, but quietly: its warnings are told here, not logged.
        ParseLevel(text, "draft", 1, LevelUse::Generated);
        return std::nullopt;
    } catch (const ContentError& e) {
        // "draft:LINE:COLUMN: what": the map's rows start on the line after `map = """`.
        std::string_view what = e.what();
        // The name given to ParseLevel above is cut off the front of the message; the two must
        // stay the same. The min keeps a shorter message from being cut past its end.
        what.remove_prefix(std::min(what.size(), std::string_view("draft").size()));
        int line = 0;
        int column = 0;
        std::istringstream in{std::string(what)};
        char colon = 0;
        BoardFault fault;
        if (in >> colon && colon == ':' && in >> line && in.get() == ':' && in >> column &&
            in.get() == ':') {
            std::string rest;
            std::getline(in, rest);
            fault.text = rest.starts_with(' ') ? rest.substr(1) : rest;
            int mapLine = 1;
            for (std::size_t at = 0; at < text.size() && !text.substr(at).starts_with("map = ");
                 at = text.find('\n', at) + 1)
                ++mapLine;
            const int row = line - mapLine - 1;
            // Columns in the message count from 1, those of a Square from 0. A fault in the
            // header, the circuit or the legend falls outside these bounds and is reported without
            // a square.
            if (row >= 0 && row < board.height && column >= 1 && column <= board.width)
                fault.square = Square{column - 1, row};
        } else {
            // Without a position, ": what" is left after the prefix is cut, and the text starts
            // after the first space.
            const std::size_t space = what.find(' ');
            fault.text =
                std::string(space == std::string_view::npos ? what : what.substr(space + 1));
        }
        return fault;
    } catch (const std::exception& e) {
        // Other exceptions land here too, such as the writer's logic_error when the board has more
        // kinds of square than there are legend keys.
        return BoardFault{Severity::Error, std::nullopt, e.what()};
    }
}

}  // namespace

std::vector<PuzzleGadget> GadgetsUsed(const LevelData& board) {
    std::vector<bool> used(kGadgetCount, false);
    // Takes an optional so that a pad for which GadgetOfPad names no gadget can be passed straight
    // in.
    const auto use = [&used](std::optional<PuzzleGadget> g) {
        if (g)
            used[static_cast<std::size_t>(*g)] = true;
    };
    for (const LevelPadEntry& pad : board.pads)
        use(GadgetOfPad(pad.kind, pad.stopping, pad.curtain));
    for (const LevelBlockEntry& block : board.blocks) {
        for (const GadgetRow& row : kGadgetTable) {
            // The words of the gadget table are matched by hand to the block's fields here. A new
            // block setting in the table needs its own line, or levels using it will not list the
            // gadget.
            const bool setting = row.place == GadgetPlace::BlockSetting &&
                                 ((row.word == "count" && block.count > 0) ||
                                  (row.word == "allow" && block.allow.AnyDiagonal()) ||
                                  (row.word == "painter" && block.painter) ||
                                  (row.word == "polarity" && block.polarity != 0));
            const bool kind = row.place == GadgetPlace::Block && row.word == NameOf(block.kind);
            if (setting || kind)
                use(row.gadget);
        }
    }
    std::vector<PuzzleGadget> gadgets;
    // Walking the flags by index gives each gadget once, in the order of the enum, however often
    // and wherever the board uses it.
    for (std::size_t g = 0; g < kGadgetCount; ++g) {
        if (used[g])
            gadgets.push_back(static_cast<PuzzleGadget>(g));
    }
    return gadgets;
}

std::vector<BoardFault> CheckBoard(const LevelData& board) {
    std::vector<BoardFault> faults;
    const auto error = [&faults](std::optional<Square> at, std::string text) {
        faults.push_back({Severity::Error, at, std::move(text)});
    };
    const auto warn = [&faults](std::optional<Square> at, std::string text) {
        faults.push_back({Severity::Warning, at, std::move(text)});
    };

    // Returns at once, so an oversized board gets this one fault and the scans below do not run on
    // it.
    if (board.width > kMaxLevelColumns || board.height > kMaxLevelRows) {
        error(std::nullopt,
              fmt::format("the board is {} x {} squares; a level is at most {} x {}", board.width,
                          board.height, kMaxLevelColumns, kMaxLevelRows));
        return faults;
    }
    if (board.floor.empty())
        error(std::nullopt, "the board has no floor: draw the squares blocks slide on");
    // Floor wins where a square is in both lists, as it does when the map is written. A square in
    // neither list, including one beyond the board's edge, counts as outside.
    const auto kindAt = [&board](int column, int row) {
        const Square s{column, row};
        if (Contains(board.floor, s))
            return kFloor;
        return Contains(board.walls, s) ? kWall : kOutside;
    };
    for (const Square& s : board.floor) {
        bool open = false;
        // Looks at all eight neighbours, so a corner needs a wall as well. A floor square in
        // column 0 has neighbours in column -1, which count as outside, so it is reported. The
        // middle of the nine is the floor square itself and changes nothing.
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc)
                open = open || kindAt(s.column + dc, s.row + dr) == kOutside;
        }
        if (open)
            error(s, "this floor square is open to the outside: close the board with walls");
    }
    for (const LevelBlockEntry& block : board.blocks) {
        if (!Contains(board.floor, block.square))
            error(block.square, "a block must stand on floor");
    }
    for (const LevelPadEntry& pad : board.pads) {
        if (!Contains(board.floor, pad.square))
            error(pad.square, fmt::format("a {} must lie on floor", KindName(pad)));
    }
    // Indexing with the limit gives the first block past it; the size test just before makes that
    // index valid. One fault is reported however many blocks are over.
    if (board.blocks.size() > static_cast<std::size_t>(kMaxLevelBlocks))
        error(board.blocks[kMaxLevelBlocks].square,
              fmt::format("a level holds at most {} blocks (bots included): this is one more",
                          kMaxLevelBlocks));
    if (board.pads.size() > static_cast<std::size_t>(kMaxLevelPads))
        error(board.pads[kMaxLevelPads].square,
              fmt::format("a level holds at most {} pads: this is one more", kMaxLevelPads));

    // Pairs: each vortex and cloner needs a partner of its own kind that names it back.
    const auto padAt = [&board](Square s) -> const LevelPadEntry* {
        for (const LevelPadEntry& pad : board.pads) {
            if (pad.square == s)
                return &pad;
        }
        return nullptr;
    };
    int switches = 0;
    int wired = 0;
    int targets = 0;
    int quintors = 0;
    bool makesBlocks = false;  // cloners copy blocks, painters cover targets with trails
    for (const LevelPadEntry& pad : board.pads) {
        if (PadTakes(pad.kind, "pair")) {
            const LevelPadEntry* partner = padAt(pad.pair);
            // Four things must hold: there is a pad on the named square, it is not this pad, it is
            // of the same kind, and it names this square back. If A names B but B names C, A is
            // reported.
            if (!partner || partner == &pad || partner->kind != pad.kind ||
                !(partner->pair == pad.square))
                error(pad.square,
                      fmt::format("this {} has no partner: place a second {} to pair it with",
                                  KindName(pad), KindName(pad)));
        }
        if (pad.kind == PadKind::Switch) {
            ++switches;
            // The count goes on after the limit, so each switch past it gets a fault of its own,
            // unlike the extra blocks and pads above.
            if (switches > kMaxLevelSwitches)
                error(pad.square, fmt::format("a level holds at most {} switches: this is one more",
                                              kMaxLevelSwitches));
            if (!Contains(board.circuit, pad.square))
                warn(pad.square,
                     "this switch is on no wire, so it switches nothing: draw a wire "
                     "from it to the pads it should power");
        }
        // The order of the tests matters: the count goes up only for a pad that can be wired and
        // lies on the circuit, because the increment comes last in the chain.
        if (PadWired(pad.kind) && Contains(board.circuit, pad.square) &&
            ++wired > kMaxLevelWiredGadgets)
            error(pad.square, fmt::format("a level holds at most {} targets, rotation pads and "
                                          "vortices on the circuit: this is one more",
                                          kMaxLevelWiredGadgets));
        if (pad.kind == PadKind::Target)
            ++targets;
        if (pad.kind == PadKind::Cloner)
            makesBlocks = true;
        // Compared with 2 exactly, so only the second quintor is reported, not a third.
        if (pad.kind == PadKind::Quintor && ++quintors == 2)
            error(pad.square, "a level has one quintor at most: this is its second");
    }
    // A second pass, since a quintor may come after the curtain pad in the list and the count is
    // final only now.
    for (const LevelPadEntry& pad : board.pads) {
        if (pad.curtain && quintors == 0)
            error(pad.square,
                  "a curtain zapper needs a quintor on the board: only the final "
                  "curtain fades it in");
    }
    if (targets == 0 && quintors == 0)
        error(std::nullopt, "the board has no target, so it can never be solved: place one");
    int flickable = 0;
    int blocks = 0;
    for (const LevelBlockEntry& block : board.blocks) {
        ++blocks;
        // Stands before the test of the block's kind, so a painting bot counts here too. Bots are
        // also in `blocks`, but not in `flickable`.
        makesBlocks = makesBlocks || block.painter;
        if (block.kind != BlockKind::Draggable)
            continue;
        const AllowedDirections& a = block.allow;
        if (a.up || a.right || a.down || a.left || a.AnyDiagonal())
            ++flickable;
        else
            warn(block.square, "this block can never be flicked: give it a direction");
    }
    if (flickable == 0)
        error(std::nullopt,
              "the board has no block for the player to flick (bots move only after the "
              "player's moves)");
    // With 3 targets and 2 blocks this warns. It stays quiet when a cloner, a painter or a quintor
    // is present, since the plain comparison of counts then proves nothing.
    if (!makesBlocks && targets > blocks && quintors == 0)
        warn(std::nullopt, fmt::format("{} targets but only {} block{}: a target that stays "
                                       "switched on can never be covered",
                                       targets, blocks, blocks == 1 ? "" : "s"));
    if (!board.circuit.empty() && switches == 0)
        warn(std::nullopt,
             "the board has a circuit but no switch: no switch ever turns off the "
             "targets, rotation pads and vortices on it");

    const bool errors =
        std::any_of(faults.begin(), faults.end(), [](const BoardFault& f) { return f.IsError(); });
    // The loader sees only a board without errors, as the writer and the loader need one that is
    // well formed; warnings do not hold it back. The vortex search in turn runs only when the
    // loader finds nothing, so at most one fault is added here.
    if (!errors) {
        if (std::optional<BoardFault> loader = LoaderFault(board)) {
            faults.push_back(*loader);
        } else if (const std::optional<VortexLoop> loop = FindVortexLoop(board)) {
            warn(loop->vortex,
                 fmt::format("a block that slides {} into this vortex can go round the vortices "
                             "for ever: put a wall or a stop pad in its way",
                             loop->way));
        }
    }
    const auto mapOrder = [](const BoardFault& a, const BoardFault& b) {
        const auto key = [](const BoardFault& f) {
            // Orders by severity, then faults without a square before those with one (false sorts
            // before true), then by row and column. The zeros stand in where there is no square to
            // read. The stable sort keeps faults with equal keys in the order they were found.
            return std::tuple(f.severity, f.square.has_value(), f.square ? f.square->row : 0,
                              f.square ? f.square->column : 0);
        };
        return key(a) < key(b);
    };
    std::stable_sort(faults.begin(), faults.end(), mapOrder);
    return faults;
}

std::string CountText(std::size_t count) {
    std::string digits = std::to_string(count);
    // Works from the right so that the places still to come do not shift: 1234567 becomes 1234,567
    // and then 1,234,567. With three digits or fewer the loop does not run.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

int SearchVerdict::DeadEndPercent() const {
    if (positions == 0)
        return 0;
    // Adding half the divisor rounds to the nearest whole percent: 1 dead end in 8 positions gives
    // (100 + 4) / 8 = 13. A small share can still show as 0, as with 1 in 300.
    return static_cast<int>((deadEnds * 100 + positions / 2) / positions);
}

std::string SearchVerdict::Text() const {
    switch (state) {
        case State::Searching:
            return fmt::format("Searching - {} positions so far", CountText(positions));
        case State::NoSolution:
            return "No solution";
        case State::NotProven:
            return fmt::format("Not proven within {} positions", CountText(limit));
        case State::Solved:
            break;
    }
    // A solution was found before the limit stopped the search. The par holds, but the full number
    // of positions and the dead ends are not known, so they are not shown.
    if (!complete)
        return fmt::format("Par {} - over {} positions", par, CountText(limit));
    return fmt::format("Par {} - {} positions, {}% dead ends", par, CountText(positions),
                       DeadEndPercent());
}

// Positions are packed one after another: a word with the block count and flags, one with
// the wires and switches, a word per block and, where a painter can paint, the trails. Two
// positions are the same exactly when SamePosition says so; what SamePosition leaves out
// (the bots' round, the move count) is kept beside, from where the position was first met.
struct VerdictSearch::Store {
    // Marks "no position" in parent and goal, and is what FindOrAdd returns at the limit, so it
    // must not be a real index.
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    BoardModel model;
    std::size_t limit = 0;
    std::size_t trailWords = 0;
    std::vector<std::uint64_t> words;
    std::vector<std::uint64_t> offset;     // per position, into words
    std::vector<std::uint16_t> rounds;     // per position: roundIndex and placesInOrder
    std::vector<std::uint32_t> parent;     // per position: where the search first met it
    std::vector<model::Move> via;          // per position: the move that led there
    std::vector<std::uint64_t> hashes;     // per position, for growing the table
    std::vector<std::uint32_t> slots;      // open addressing: position + 1, 0 when empty
    std::vector<std::uint32_t> edgeStart;  // per expanded position, into edges
    std::vector<std::uint32_t> edges;
    std::size_t next = 0;        // the next position to expand
    std::uint32_t goal = kNone;  // the first complete position met, at the shortest depth
    bool exhausted = false;
    bool done = false;
    std::vector<std::uint64_t> packed;
    SearchVerdict verdict;

    // The result depends on the order of the words, so the same words in another order will
    // normally hash differently.
    static std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
        h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        return h * 0xff51afd7ed558ccdull;
    }
    void Pack(const model::Board& board) {
        packed.clear();
        // First word: the block count in bits 0 to 7 and the flags from bit 8. Second word:
        // switchedOn in the low half, pressed in the high half. Length, CompleteAt and Unpack read
        // the same layout, so all four must change together.
        packed.push_back(static_cast<std::uint64_t>(board.blockCount) |
                         static_cast<std::uint64_t>(board.flags) << 8);
        packed.push_back(static_cast<std::uint64_t>(board.switchedOn) |
                         static_cast<std::uint64_t>(board.pressed) << 32);
        for (int i = 0; i < board.blockCount; ++i) {
            std::uint64_t word = 0;
            // Takes eight bytes of the block as they lie in memory. Anything a block held beyond
            // them would be missing both from the comparison and from the board Unpack gives back.
            std::memcpy(&word, &board.blocks[static_cast<std::size_t>(i)], sizeof word);
            packed.push_back(word);
        }
        for (std::size_t w = 0; w < trailWords; ++w)
            packed.push_back(board.trails[w]);
    }
    std::size_t Length(std::size_t index) const {
        // Positions differ in length, since the number of blocks can differ between them; the
        // count is read from the first word. Three blocks without trails take 2 + 3 + 0 = 5 words.
        return 2 + (words[offset[index]] & 0xffu) + trailWords;
    }
    std::uint64_t HashOfPacked() const {
        std::uint64_t h = 0x243F6A8885A308D3ull;
        for (const std::uint64_t w : packed)
            h = Mix(h, w);
        return h;
    }
    bool SameAsPacked(std::size_t index) const {
        // The lengths are compared first, which keeps std::equal from reading beyond the stored
        // position.
        return Length(index) == packed.size() &&
               std::equal(packed.begin(), packed.end(),
                          words.begin() + static_cast<std::ptrdiff_t>(offset[index]));
    }
    void Unpack(std::size_t index, model::Board& board) const {
        const std::uint64_t* p = &words[offset[index]];
        // Starting from a fresh board clears blocks and trail words left from the position
        // unpacked before, as only the stored ones are filled in below.
        board = model::Board{};
        board.blockCount = static_cast<std::uint8_t>(p[0]);
        board.flags = static_cast<std::uint8_t>(p[0] >> 8);
        board.switchedOn = static_cast<std::uint32_t>(p[1]);
        board.pressed = static_cast<std::uint32_t>(p[1] >> 32);
        for (int i = 0; i < board.blockCount; ++i)
            std::memcpy(static_cast<void*>(&board.blocks[static_cast<std::size_t>(i)]), &p[2 + i],
                        sizeof(std::uint64_t));
        for (std::size_t w = 0; w < trailWords; ++w)
            board.trails[w] = p[2 + board.blockCount + w];
        board.roundIndex = static_cast<std::uint8_t>(rounds[index] & 0xffu);
        board.placesInOrder = static_cast<std::uint8_t>(rounds[index] >> 8);
    }
    void Grow() {
        // Doubling keeps the size a power of two, which the mask depends on. The kept hashes place
        // each position again without packing it, and no comparison is needed because stored
        // positions are already distinct.
        std::vector<std::uint32_t> bigger(slots.size() * 2, 0u);
        const std::size_t mask = bigger.size() - 1;
        for (std::size_t i = 0; i < parent.size(); ++i) {
            std::size_t at = hashes[i] & mask;
            while (bigger[at] != 0)
                at = (at + 1) & mask;
            bigger[at] = static_cast<std::uint32_t>(i + 1);
        }
        slots.swap(bigger);
    }
    // The index of the packed position, kept if new (`fresh` says so); kNone when the limit
    // is reached.
    std::uint32_t FindOrAdd(const model::Board& board, std::uint32_t from, model::Move move,
                            bool& fresh) {
        // The caller must have packed `board` just before: the lookup uses only `packed`, and
        // `board` gives just the round data that is kept beside it.
        fresh = false;
        const std::uint64_t h = HashOfPacked();
        const std::size_t mask = slots.size() - 1;
        std::size_t at = h & mask;
        // Linear probing. The loop ends because the table is kept at most half full, so there is
        // an empty slot to reach. The stored hash is compared first, and the words only when it
        // agrees.
        for (; slots[at] != 0; at = (at + 1) & mask) {
            if (hashes[slots[at] - 1] == h && SameAsPacked(slots[at] - 1))
                return slots[at] - 1;
        }
        // Tested after the lookup, so a position already known is still found when the store is
        // full. Only a new one marks the search as exhausted.
        if (parent.size() >= limit) {
            exhausted = true;
            return kNone;
        }
        const auto index = static_cast<std::uint32_t>(parent.size());
        offset.push_back(words.size());
        words.insert(words.end(), packed.begin(), packed.end());
        rounds.push_back(static_cast<std::uint16_t>(board.roundIndex | board.placesInOrder << 8));
        hashes.push_back(h);
        parent.push_back(from);
        via.push_back(move);
        // The slot must be filled before Grow, since `at` is a place in the old table. With 1024
        // slots the table grows when the 513th position is added.
        slots[at] = index + 1;
        fresh = true;
        if (parent.size() * 2 > slots.size())
            Grow();
        return index;
    }
    bool CompleteAt(std::size_t index) const {
        // Reads the flag straight from the packed word, which saves unpacking the whole board.
        return ((words[offset[index]] >> 8) & model::Board::Complete) != 0;
    }
    void Finish();
};

VerdictSearch::VerdictSearch(BoardModel model, std::size_t mostPositions)
    : store_(std::make_unique<Store>()) {
    Store& s = *store_;
    s.model = std::move(model);
    // At least 1, so that the start position can be stored even when the caller asks for none.
    s.limit = std::max<std::size_t>(mostPositions, 1);
    s.verdict.limit = s.limit;
    const model::Board& start = s.model.board;
    bool painter = false;
    for (int i = 0; i < start.blockCount; ++i)
        painter =
            painter || start.blocks[static_cast<std::size_t>(i)].Has(model::BlockState::Painter);
    const auto squares = static_cast<std::size_t>(s.model.layout.width * s.model.layout.height);
    // One bit per square, rounded up to whole words: 100 squares need (100 + 63) / 64 = 2. The
    // number is fixed here for the whole search, because Length uses one value for all positions.
    // Without a painter at the start no trails are kept.
    s.trailWords = painter ? std::min<std::size_t>((squares + 63) / 64, model::kTrailWords) : 0;
    s.slots.assign(1u << 10, 0u);
    s.Pack(start);
    bool fresh = false;
    // The start becomes position 0 with no parent, which is where the walk back from the goal
    // stops. If it is already complete, the goal is 0 and the par comes out as 0.
    s.FindOrAdd(start, Store::kNone, model::Move{}, fresh);
    if (start.IsComplete())
        s.goal = 0;
}

// Defined here, where Store is a complete type, as the unique_ptr needs that to delete it.
VerdictSearch::~VerdictSearch() = default;

bool VerdictSearch::Done() const {
    return store_->done;
}

bool VerdictSearch::Step(std::size_t positions) {
    Store& s = *store_;
    if (s.done)
        return true;
    model::Board board;
    model::MoveList moves;
    // `parent` grows while the loop runs and serves as the queue. Positions are expanded in the
    // order they were found, which makes the search breadth first. `next` keeps its place between
    // calls, and the argument limits how many positions one call expands.
    for (std::size_t expanded = 0; expanded < positions && s.next < s.parent.size();
         ++expanded, ++s.next) {
        const auto from = static_cast<std::uint32_t>(s.next);
        // Pushed before the test below, so that complete positions have an entry too, with no
        // edges, and the index of an entry is the index of its position.
        s.edgeStart.push_back(static_cast<std::uint32_t>(s.edges.size()));
        if (s.CompleteAt(from))
            continue;  // the level ends there
        s.Unpack(from, board);
        const int count = model::LegalMoves(board, moves);
        for (int m = 0; m < count; ++m) {
            // Each move is tried on a copy, because Apply changes the board it is given.
            model::Board after = board;
            const model::MoveOutcome outcome =
                model::Apply(s.model.layout, after, moves[static_cast<std::size_t>(m)]);
            if (!outcome.Played())
                continue;  // refused, or never ending: no position to go to
            s.Pack(after);
            bool fresh = false;
            const std::uint32_t to =
                s.FindOrAdd(after, from, moves[static_cast<std::size_t>(m)], fresh);
            // At the limit the search ends at once, even with moves of this position untried.
            // Finish then reports a solution if one was met earlier.
            if (to == Store::kNone) {
                s.Finish();
                return true;
            }
            // A move that leads back to the same position cannot help to reach a complete one, so
            // it is left out of the edges.
            if (to != from)
                s.edges.push_back(to);
            // Breadth first order means the first complete position met is at the least depth. The
            // search goes on after it, since the number of positions and the dead ends need the
            // whole space.
            if (fresh && s.goal == Store::kNone && after.IsComplete())
                s.goal = to;
        }
    }
    s.verdict.positions = s.parent.size();
    if (s.next >= s.parent.size())
        s.Finish();
    return s.done;
}

void VerdictSearch::Store::Finish() {
    done = true;
    const std::size_t count = parent.size();
    verdict.positions = count;
    verdict.complete = !exhausted;
    if (goal != kNone) {
        verdict.state = SearchVerdict::State::Solved;
        std::vector<model::Move> path;
        // Follows the parents back, so the moves come out last first and are reversed below. If
        // position 9 was reached from 4, and 4 from the start, the path is via[9], via[4], and the
        // par is 2.
        for (std::uint32_t at = goal; parent[at] != kNone; at = parent[at])
            path.push_back(via[at]);
        std::reverse(path.begin(), path.end());
        verdict.par = static_cast<int>(path.size());
        verdict.solution = std::move(path);
    } else {
        verdict.state =
            exhausted ? SearchVerdict::State::NotProven : SearchVerdict::State::NoSolution;
    }
    // Positions not yet expanded might still lead to a complete one, so dead ends cannot be
    // counted after an early stop.
    if (exhausted)
        return;
    // Dead ends: every position from which no complete one can be reached, found by walking
    // the moves backwards from the complete positions.
    edgeStart.push_back(static_cast<std::uint32_t>(edges.size()));
    // Counts the edges into each position, one place further on, then sums them up into start
    // places. For the edges 0-1, 0-2 and 1-2 the counts are 0, 0, 1, 2 and the sums 0, 0, 1, 3:
    // position 1 has entry 0, position 2 has entries 1 and 2.
    std::vector<std::uint32_t> backStart(count + 1, 0u);
    for (const std::uint32_t to : edges)
        ++backStart[to + 1];
    for (std::size_t i = 0; i < count; ++i)
        backStart[i + 1] += backStart[i];
    std::vector<std::uint32_t> back(edges.size());
    // The next free place for each target. It is a copy because backStart itself is still needed
    // unchanged for the walk below.
    std::vector<std::uint32_t> fill(backStart.begin(), backStart.end() - 1);
    for (std::size_t from = 0; from < count; ++from) {
        for (std::uint32_t e = edgeStart[from]; e < edgeStart[from + 1]; ++e)
            back[fill[edges[e]]++] = static_cast<std::uint32_t>(from);
    }
    std::vector<bool> reaches(count, false);
    std::vector<std::uint32_t> queue;
    for (std::size_t i = 0; i < count; ++i) {
        if (CompleteAt(i)) {
            reaches[i] = true;
            queue.push_back(static_cast<std::uint32_t>(i));
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t at = queue[head];
        for (std::uint32_t e = backStart[at]; e < backStart[at + 1]; ++e) {
            // Marked when queued, so each position enters the queue once, even if several moves
            // lead on from it. The size of the queue is then the number of positions that can
            // still be solved.
            if (!reaches[back[e]]) {
                reaches[back[e]] = true;
                queue.push_back(back[e]);
            }
        }
    }
    verdict.deadEnds = count - queue.size();
    // The memory of the search is not needed once the answer is in.
    words = {};
    // CompleteAt, Unpack and FindOrAdd must not be called once these are emptied; Step keeps to
    // that by returning at once when the search is done.
    offset = {};
    hashes = {};
    slots = {};
    edges = {};
    edgeStart = {};
}

SearchVerdict VerdictSearch::Verdict() const {
    SearchVerdict v = store_->verdict;
    // While the search runs, the copy shows the searching state and the current count. A goal
    // already met is not reported until Finish has filled in the par and the solution.
    if (!store_->done) {
        v.state = SearchVerdict::State::Searching;
        v.positions = store_->parent.size();
    }
    return v;
}

}  // namespace glissade
