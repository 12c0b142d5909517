#include "core/model/Solver.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace glissade::model {

// Positions are kept packed, one after another in a single array of words, so that a search
// of millions of positions stays within memory: a word of bookkeeping that positions are not
// compared by (the bots' round), a word with the block count and flags, a word with the
// wires, a word per block, and a word per 64 squares of the map for the painted trails.
// Packed positions compare equal exactly when SamePosition holds: the words past the first
// hold every field SamePosition reads, and the slots and trail bits they leave out are zero
// on every board.
struct Solver::Store {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::size_t kHeader = 3;

    std::size_t trailWords = 0;
    std::vector<std::uint64_t> words;
    std::vector<std::uint64_t> offset;  // per position, into words
    std::vector<std::uint64_t> hash;    // per position
    std::vector<std::uint32_t> parent;  // per position: where the search first met it
    std::vector<Move> via;              // per position: the move that led there
    std::vector<std::uint32_t> table;   // open addressing: position + 1, or 0 for empty
    std::size_t mask = 0;
    std::vector<std::uint64_t> packed;  // the position being looked up

    // Analysis only: the positions each one leads to, as ranges into `edges`.
    bool keepEdges = false;
    std::vector<std::uint64_t> edgeStart;
    std::vector<std::uint32_t> edges;

    void Reset(const Layout& layout, bool withEdges) {
        const std::size_t squares = static_cast<std::size_t>(layout.width * layout.height);
        trailWords = std::min<std::size_t>((squares + 63) / 64, kTrailWords);
        words.clear();
        offset.clear();
        hash.clear();
        parent.clear();
        via.clear();
        keepEdges = withEdges;
        edgeStart.clear();
        edges.clear();
        if (table.empty())
            table.resize(1u << 12);
        std::fill(table.begin(), table.end(), 0u);
        mask = table.size() - 1;
    }

    std::size_t Count() const { return offset.size(); }

    void Pack(const Board& board) {
        packed.clear();
        packed.push_back(static_cast<std::uint64_t>(board.roundIndex) |
                         static_cast<std::uint64_t>(board.placesInOrder) << 8 |
                         static_cast<std::uint64_t>(static_cast<std::uint32_t>(board.moveCount))
                             << 32);
        packed.push_back(static_cast<std::uint64_t>(board.blockCount) |
                         static_cast<std::uint64_t>(board.flags) << 8);
        packed.push_back(static_cast<std::uint64_t>(board.switchedOn) |
                         static_cast<std::uint64_t>(board.pressed) << 32);
        for (int i = 0; i < board.blockCount; ++i) {
            std::uint64_t word = 0;
            std::memcpy(&word, &board.blocks[static_cast<std::size_t>(i)], sizeof word);
            packed.push_back(word);
        }
        for (std::size_t w = 0; w < trailWords; ++w)
            packed.push_back(board.trails[w]);
    }

    void Unpack(std::size_t index, Board& board) const {
        const std::uint64_t* p = &words[offset[index]];
        board = Board{};
        board.roundIndex = static_cast<std::uint8_t>(p[0]);
        board.placesInOrder = static_cast<std::uint8_t>(p[0] >> 8);
        board.moveCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0] >> 32));
        board.blockCount = static_cast<std::uint8_t>(p[1]);
        board.flags = static_cast<std::uint8_t>(p[1] >> 8);
        board.switchedOn = static_cast<std::uint32_t>(p[2]);
        board.pressed = static_cast<std::uint32_t>(p[2] >> 32);
        p += kHeader;
        for (int i = 0; i < board.blockCount; ++i)
            std::memcpy(static_cast<void*>(&board.blocks[static_cast<std::size_t>(i)]), p++,
                        sizeof(BlockState));
        for (std::size_t w = 0; w < trailWords; ++w)
            board.trails[w] = *p++;
    }

    bool SameAsPacked(std::size_t index) const {
        const std::uint64_t* p = &words[offset[index]];
        // The block count sits in the second word, so equal second words mean equal lengths.
        return p[1] == packed[1] &&
               std::memcmp(p + 2, packed.data() + 2, (packed.size() - 2) * sizeof *p) == 0;
    }

    void Grow() {
        std::vector<std::uint32_t> bigger(table.size() * 2, 0u);
        const std::size_t biggerMask = bigger.size() - 1;
        for (std::uint32_t slot : table) {
            if (slot == 0)
                continue;
            std::size_t at = hash[slot - 1] & biggerMask;
            while (bigger[at] != 0)
                at = (at + 1) & biggerMask;
            bigger[at] = slot;
        }
        table.swap(bigger);
        mask = biggerMask;
    }

    // The index of the packed position, adding it when new; `added` tells which.
    std::uint32_t FindOrAdd(std::uint64_t h, std::uint32_t from, Move move, bool& added) {
        std::size_t at = h & mask;
        while (table[at] != 0) {
            const std::uint32_t index = table[at] - 1;
            if (hash[index] == h && SameAsPacked(index)) {
                added = false;
                return index;
            }
            at = (at + 1) & mask;
        }
        const auto index = static_cast<std::uint32_t>(Count());
        table[at] = index + 1;
        offset.push_back(words.size());
        words.insert(words.end(), packed.begin(), packed.end());
        hash.push_back(h);
        parent.push_back(from);
        via.push_back(move);
        added = true;
        if (Count() * 2 > table.size())
            Grow();
        return index;
    }

    std::vector<Move> PathTo(std::uint32_t index) const {
        std::vector<Move> moves;
        for (std::uint32_t at = index; parent[at] != kNone; at = parent[at])
            moves.push_back(via[at]);
        std::reverse(moves.begin(), moves.end());
        return moves;
    }
};

namespace {

// What one breadth-first pass found.
struct Pass {
    bool exhausted = false;
    std::uint32_t goal = std::numeric_limits<std::uint32_t>::max();  // first complete position
    std::size_t unplayable = 0;
    std::vector<std::pair<Move, std::uint32_t>> firstMoves;  // from the start, when kept
};

// Breadth-first over the positions reachable from `start`: the store's positions are the
// queue, in the order they were met. Stops at the first complete position unless `full`.
Pass Explore(Solver::Store& store, const Layout& layout, const Board& start, std::size_t maxStates,
             bool full) {
    Pass pass;
    const std::size_t limit = std::clamp<std::size_t>(maxStates, 1, Solver::Store::kNone - 1);
    bool added = false;
    store.Pack(start);
    store.FindOrAdd(PositionHash(start), Solver::Store::kNone, Move{}, added);
    if (start.IsComplete()) {
        pass.goal = 0;
        if (!full)
            return pass;
    }
    Board board;
    Board next;
    MoveList moves;
    for (std::size_t at = 0; at < store.Count(); ++at) {
        if (store.keepEdges)
            store.edgeStart.push_back(store.edges.size());
        store.Unpack(at, board);
        const int n = LegalMoves(board, moves);
        for (int m = 0; m < n; ++m) {
            next = board;
            const MoveOutcome outcome = Apply(layout, next, moves[static_cast<std::size_t>(m)]);
            if (outcome.result == MoveResult::Refused)
                continue;
            if (!outcome.Played()) {
                ++pass.unplayable;
                continue;
            }
            store.Pack(next);
            const std::uint64_t h = PositionHash(next);
            if (store.Count() >= limit) {
                // Room for no more positions: this one may only be one already met.
                std::size_t slot = h & store.mask;
                bool known = false;
                while (store.table[slot] != 0) {
                    const std::uint32_t index = store.table[slot] - 1;
                    if (store.hash[index] == h && store.SameAsPacked(index)) {
                        known = true;
                        break;
                    }
                    slot = (slot + 1) & store.mask;
                }
                if (!known) {
                    pass.exhausted = true;
                    return pass;
                }
            }
            const std::uint32_t index = store.FindOrAdd(h, static_cast<std::uint32_t>(at),
                                                        moves[static_cast<std::size_t>(m)], added);
            if (store.keepEdges)
                store.edges.push_back(index);
            if (at == 0 && full)
                pass.firstMoves.emplace_back(moves[static_cast<std::size_t>(m)], index);
            if (added && next.IsComplete() && pass.goal == Solver::Store::kNone) {
                pass.goal = index;
                if (!full)
                    return pass;
            }
        }
    }
    if (store.keepEdges)
        store.edgeStart.push_back(store.edges.size());
    return pass;
}

}  // namespace

Solver::Solver() : store_(std::make_unique<Store>()) {}
Solver::~Solver() = default;

Solution Solver::Solve(const Layout& layout, const Board& start, SolveLimits limits) {
    store_->Reset(layout, false);
    const Pass pass = Explore(*store_, layout, start, limits.maxStates, false);
    Solution solution;
    solution.statesExplored = store_->Count();
    solution.unplayableMoves = pass.unplayable;
    if (pass.goal != Store::kNone) {
        solution.solved = true;
        solution.moves = store_->PathTo(pass.goal);
    } else {
        solution.exhausted = pass.exhausted;
    }
    return solution;
}

LevelStats Solver::Analyse(const Layout& layout, const Board& start, SolveLimits limits) {
    Store& store = *store_;
    store.Reset(layout, true);
    const Pass pass = Explore(store, layout, start, limits.maxStates, true);
    LevelStats stats;
    stats.reachableStates = store.Count();
    stats.unplayableMoves = pass.unplayable;
    if (pass.exhausted) {
        stats.exhausted = true;
        return stats;
    }
    // Moves to completion from every position: breadth-first from the complete positions
    // along the moves played backwards.
    const std::size_t count = store.Count();
    std::vector<std::uint32_t> backStart(count + 1, 0u);
    for (std::uint32_t to : store.edges)
        ++backStart[to + 1];
    for (std::size_t i = 0; i < count; ++i)
        backStart[i + 1] += backStart[i];
    std::vector<std::uint32_t> back(store.edges.size());
    {
        std::vector<std::uint32_t> fill(backStart.begin(), backStart.end() - 1);
        for (std::size_t from = 0; from < count; ++from) {
            for (std::uint64_t e = store.edgeStart[from]; e < store.edgeStart[from + 1]; ++e)
                back[fill[store.edges[e]]++] = static_cast<std::uint32_t>(from);
        }
    }
    constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> distance(count, kUnreached);
    std::vector<std::uint32_t> queue;
    queue.reserve(count);
    Board board;
    for (std::size_t i = 0; i < count; ++i) {
        // A complete position's flags word says so without unpacking it.
        if ((store.words[store.offset[i] + 1] >> 8) & Board::Complete) {
            distance[i] = 0;
            queue.push_back(static_cast<std::uint32_t>(i));
        }
    }
    stats.completeStates = queue.size();
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t at = queue[head];
        for (std::uint32_t e = backStart[at]; e < backStart[at + 1]; ++e) {
            const std::uint32_t from = back[e];
            if (distance[from] == kUnreached) {
                distance[from] = distance[at] + 1;
                queue.push_back(from);
            }
        }
    }
    stats.deadEndStates = count - queue.size();
    if (distance[0] != kUnreached) {
        stats.solvable = true;
        stats.par = static_cast<int>(distance[0]);
        for (const auto& [move, to] : pass.firstMoves) {
            if (distance[to] != kUnreached && distance[to] + 1 == distance[0])
                stats.optimalFirstMoves.push_back(move);
        }
    }
    return stats;
}

Solution Solve(const Layout& layout, const Board& start, SolveLimits limits) {
    Solver solver;
    return solver.Solve(layout, start, limits);
}

LevelStats Analyse(const Layout& layout, const Board& start, SolveLimits limits) {
    Solver solver;
    return solver.Analyse(layout, start, limits);
}

}  // namespace glissade::model
