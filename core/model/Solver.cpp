#include "core/model/Solver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <thread>

namespace glissade::model {

// Positions are kept packed, one after another in a single array of words, so that a search
// of millions of positions stays within memory: two words of bookkeeping that positions are
// not compared by (the bots' round and the move count, then the position's index), a word
// with the block count and flags, a word with the wires, a word per block, and a word per 64
// squares of the map for the painted trails. Packed positions compare equal exactly when
// SamePosition holds: the words past the second
// hold every field SamePosition reads, and the slots and trail bits they leave out are zero
// on every board.
struct Solver::Store {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::size_t kHeader = 4;

    std::size_t trailWords = 0;
    std::vector<std::uint64_t> words;
    std::vector<std::uint64_t> offset;  // per position, into words
    std::vector<std::uint32_t> parent;  // per position: where the search first met it
    std::vector<Move> via;              // per position: the move that led there
    // Open addressing, half full at most: each slot holds where the position starts in
    // `words`, + 1, in its high half (0 for an empty slot) and the low half of its hash,
    // which both places it and turns most strangers away without a look at the position.
    // A lookup thus reads the slot and the position, nothing else.
    std::vector<std::uint64_t> table;
    std::size_t mask = 0;
    std::vector<std::uint64_t> packed;  // the position being looked up

    // Where little of a board can change (no block appears, vanishes, merges or paints, no
    // bot), a position fits in one word: each block's square, and its rotation and count
    // where pads or counts change them, the wires, and whether it is complete. The table
    // then holds the words themselves, and a lookup reads its slot and nothing else.
    struct Key {
        bool usable = false;
        int blocks = 0;
        int squareBits = 0;
        int rotationBits = 0;
        std::array<std::uint8_t, kMaxBlocks> countBits{};
        int switchableBits = 0;
        int switchBits = 0;

        std::uint64_t Of(const Board& board) const {
            std::uint64_t key = board.flags & Board::Complete;
            int shift = 1;
            for (int i = 0; i < blocks; ++i) {
                const BlockState& b = board.blocks[static_cast<std::size_t>(i)];
                key |= static_cast<std::uint64_t>(b.square) << shift;
                shift += squareBits;
                key |= static_cast<std::uint64_t>(b.rotation) << shift;
                shift += rotationBits;
                key |= static_cast<std::uint64_t>(b.count) << shift;
                shift += countBits[static_cast<std::size_t>(i)];
            }
            key |= static_cast<std::uint64_t>(board.switchedOn) << shift;
            shift += switchableBits;
            return key | static_cast<std::uint64_t>(board.pressed) << shift;
        }
    };
    // No key has its top bit set (keys are at most 63 bits), so this marks an empty slot.
    static constexpr std::uint64_t kEmptyKey = std::numeric_limits<std::uint64_t>::max();
    struct KeySlot {
        std::uint64_t key = kEmptyKey;
        std::uint64_t index = 0;
    };
    Key key;
    std::vector<KeySlot> keyTable;

    // Threads a long queue is expanded on (see Explore); 1 where none can be started.
    int threads = ThreadsToUse();
    static int ThreadsToUse() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        return 1;  // a page built without threads: not even worth trying
#else
        return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
#endif
    }
    // The most moves one position can have: eight a block, and blocks only come from
    // cloners.
    std::size_t movesBound = kMaxBlocks * kDirections;

    static Key KeyFor(const Layout& layout, const Board& start) {
        Key k;
        bool rotates = false;
        int switchables = 0;
        for (const Pad& pad : layout.pads) {
            if (pad.kind == PadKind::Zapper || pad.kind == PadKind::Cloner)
                return k;
            rotates = rotates || pad.kind == PadKind::Rotate;
            switchables = std::max(switchables, pad.switchable + 1);
        }
        const auto bitsFor = [](unsigned most) {
            int bits = 0;
            while (most >> bits)
                ++bits;
            return bits;
        };
        k.blocks = start.blockCount;
        k.squareBits = bitsFor(static_cast<unsigned>(layout.width * layout.height - 1));
        k.rotationBits = rotates ? 3 : 0;
        k.switchableBits = switchables;
        k.switchBits = static_cast<int>(layout.switches.size());
        int bits = 1 + k.switchableBits + k.switchBits;
        for (int i = 0; i < start.blockCount; ++i) {
            const BlockState& b = start.blocks[static_cast<std::size_t>(i)];
            if (b.Has(BlockState::Bot) || b.Has(BlockState::Painter) || b.Mergeable())
                return k;
            // A count only goes down; one that never changes needs no bits.
            k.countBits[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(b.Has(BlockState::Limited) ? bitsFor(b.count) : 0);
            bits += k.squareBits + k.rotationBits + k.countBits[static_cast<std::size_t>(i)];
        }
        k.usable = bits <= 63;
        return k;
    }

    // Analysis only: the positions each one leads to, as ranges into `edges`.
    bool keepEdges = false;
    std::vector<std::uint64_t> edgeStart;
    std::vector<std::uint32_t> edges;

    void Reset(const Layout& layout, const Board& start, bool withEdges) {
        const std::size_t squares = static_cast<std::size_t>(layout.width * layout.height);
        // Only a painter paints, and only a painter's copy is a painter: without one at the
        // start the trails stay empty, and positions need no words for them.
        bool painter = false;
        for (int i = 0; i < start.blockCount; ++i)
            painter = painter || start.blocks[static_cast<std::size_t>(i)].Has(BlockState::Painter);
        trailWords = painter ? std::min<std::size_t>((squares + 63) / 64, kTrailWords) : 0;
        const std::size_t lastCount = offset.size();
        words.clear();
        offset.clear();
        parent.clear();
        via.clear();
        keepEdges = withEdges;
        // The table starts as big as the last search needed: a search like the last need not
        // grow it again, and one after a big search need not clear a big table.
        std::size_t slots = 1u << 12;
        while (slots < 2 * lastCount)
            slots *= 2;
        key = KeyFor(layout, start);
        const bool cloners = std::any_of(layout.pads.begin(), layout.pads.end(),
                                         [](const Pad& p) { return p.kind == PadKind::Cloner; });
        movesBound = static_cast<std::size_t>(kDirections) *
                     (cloners ? kMaxBlocks : std::max<int>(start.blockCount, 1));
        // Only the table the search uses is kept; the other one gives its memory back.
        if (key.usable) {
            table = {};
            if (keyTable.size() != slots) {
                keyTable.assign(slots, KeySlot{});
                keyTable.shrink_to_fit();
            } else {
                std::fill(keyTable.begin(), keyTable.end(), KeySlot{});
            }
        } else {
            keyTable = {};
            if (table.size() != slots) {
                table.assign(slots, 0u);
                table.shrink_to_fit();
            } else {
                std::fill(table.begin(), table.end(), 0u);
            }
        }
        edgeStart.clear();
        edges.clear();
        successors.resize(kBatches * kBatchSize);
        mask = slots - 1;
    }

    // What a position is looked up by: its key where keys are usable, else its hash.
    std::uint64_t LookupWord(const Board& board) const {
        return key.usable ? key.Of(board) : PositionHash(board);
    }
    static std::size_t KeyHash(std::uint64_t k) {
        k *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(k ^ (k >> 31));
    }

    std::size_t Count() const {
        return offset.size();
    }

    // Room for `limit` positions, so that adding them moves none already kept (threads may
    // be reading them); false where the room cannot be had.
    bool MakeRoomFor(std::size_t limit) {
        const std::size_t mostWords = kHeader + movesBound / kDirections + trailWords;
        constexpr std::size_t kMostBytes = std::size_t{4} << 30;
        if (limit > kMostBytes / sizeof(std::uint64_t) / mostWords)
            return false;
        try {
            words.reserve(limit * mostWords);
            offset.reserve(limit);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    void Pack(const Board& board) {
        packed.clear();
        packed.push_back(static_cast<std::uint64_t>(board.roundIndex) |
                         static_cast<std::uint64_t>(board.placesInOrder) << 8 |
                         static_cast<std::uint64_t>(static_cast<std::uint32_t>(board.moveCount))
                             << 32);
        packed.push_back(0);  // the index, once added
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
        board.blockCount = static_cast<std::uint8_t>(p[2]);
        board.flags = static_cast<std::uint8_t>(p[2] >> 8);
        board.switchedOn = static_cast<std::uint32_t>(p[3]);
        board.pressed = static_cast<std::uint32_t>(p[3] >> 32);
        p += kHeader;
        for (int i = 0; i < board.blockCount; ++i)
            std::memcpy(static_cast<void*>(&board.blocks[static_cast<std::size_t>(i)]), p++,
                        sizeof(BlockState));
        for (std::size_t w = 0; w < trailWords; ++w)
            board.trails[w] = *p++;
    }

    bool SameAsPacked(std::uint64_t start) const {
        const std::uint64_t* p = &words[start];
        // The block count sits in the third word, so equal third words mean equal lengths.
        return p[2] == packed[2] &&
               std::memcmp(p + 3, packed.data() + 3, (packed.size() - 3) * sizeof *p) == 0;
    }

    static std::uint64_t StartIn(std::uint64_t slot) {
        return (slot >> 32) - 1;
    }
    std::uint32_t IndexAt(std::uint64_t start) const {
        return static_cast<std::uint32_t>(words[start + 1]);
    }
    static bool Fits(std::uint64_t slot, std::uint64_t h) {
        return static_cast<std::uint32_t>(slot) == static_cast<std::uint32_t>(h);
    }

    void Grow() {
        if (key.usable) {
            std::vector<KeySlot> bigger(keyTable.size() * 2);
            const std::size_t biggerMask = bigger.size() - 1;
            for (const KeySlot& slot : keyTable) {
                if (slot.key == kEmptyKey)
                    continue;
                std::size_t at = KeyHash(slot.key) & biggerMask;
                while (bigger[at].key != kEmptyKey)
                    at = (at + 1) & biggerMask;
                bigger[at] = slot;
            }
            keyTable.swap(bigger);
            mask = biggerMask;
            return;
        }
        std::vector<std::uint64_t> bigger(table.size() * 2, 0u);
        const std::size_t biggerMask = bigger.size() - 1;
        for (std::uint64_t slot : table) {
            if (slot == 0)
                continue;
            std::size_t at = static_cast<std::uint32_t>(slot) & biggerMask;
            while (bigger[at] != 0)
                at = (at + 1) & biggerMask;
            bigger[at] = slot;
        }
        table.swap(bigger);
        mask = biggerMask;
    }

    // The index of the position looked up by `h` (its LookupWord; without keys, the
    // position must be packed), or kNone; `at` is left on the slot it would take.
    std::uint32_t Find(std::uint64_t h, std::size_t& at) const {
        if (key.usable) {
            for (at = KeyHash(h) & mask; keyTable[at].key != kEmptyKey; at = (at + 1) & mask) {
                if (keyTable[at].key == h)
                    return static_cast<std::uint32_t>(keyTable[at].index);
            }
            return kNone;
        }
        at = h & mask;
        for (; table[at] != 0; at = (at + 1) & mask) {
            if (Fits(table[at], h) && SameAsPacked(StartIn(table[at])))
                return IndexAt(StartIn(table[at]));
        }
        return kNone;
    }

    // Whether the packed position fits where a slot can point.
    bool HasRoom() const {
        return words.size() + packed.size() < std::numeric_limits<std::uint32_t>::max();
    }

    // Adds the packed position on the slot Find left, and gives its index.
    std::uint32_t Add(std::uint64_t h, std::size_t at, std::uint32_t from, Move move) {
        const auto index = static_cast<std::uint32_t>(Count());
        const std::uint64_t start = words.size();
        if (key.usable)
            keyTable[at] = {h, index};
        else
            table[at] = (start + 1) << 32 | static_cast<std::uint32_t>(h);
        offset.push_back(start);
        packed[1] = index;
        words.insert(words.end(), packed.begin(), packed.end());
        parent.push_back(from);
        via.push_back(move);
        if (Count() * 2 > mask + 1)
            Grow();
        return index;
    }

    // Asks the memory for what looking up the position will read: its slot now, the
    // positions it may be once the slot is in, so that the lookups of a position's
    // successors wait for memory together rather than one after another.
    void PrefetchSlot(std::uint64_t h) const {
        if (key.usable)
            __builtin_prefetch(&keyTable[KeyHash(h) & mask]);
        else
            __builtin_prefetch(&table[h & mask]);
    }
    void PrefetchCandidates(std::uint64_t h) const {
        if (key.usable)
            return;  // the slot is all a lookup reads
        for (std::size_t at = h & mask; table[at] != 0; at = (at + 1) & mask) {
            if (Fits(table[at], h))
                __builtin_prefetch(&words[StartIn(table[at])]);
        }
    }

    struct Successor {
        Board board;
        Move move;
        std::uint64_t hash;
        bool stayed;  // the flick went nowhere: the board is the one it was played on
    };
    // The successors of the states in flight (see Explore), kBatches lots of a state's most.
    static constexpr std::size_t kBatches = 3;
    static constexpr std::size_t kBatchSize = kMaxBlocks * kDirections;
    std::vector<Successor> successors;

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
    std::size_t played = 0;
    std::vector<std::pair<Move, std::uint32_t>> firstMoves;  // from the start, when kept
};

// One state's successors, expanded but not yet looked up.
struct Batch {
    std::uint32_t from = 0;
    Solver::Store::Successor* successors = nullptr;  // room for the state's every move
    std::size_t count = 0;
    std::size_t played = 0;
    std::size_t unplayable = 0;
    bool candidatesAsked = false;
};

// Plays every legal move on state `from` into `batch`, and, when `askSlots`, asks the memory
// for the slot each successor's lookup will start at. Reads the store and writes only the
// batch, so that batches of different states can be expanded at once on several threads.
void Expand(const Solver::Store& store, const Layout& layout, std::uint32_t from, Batch& batch,
            Board& board, MoveList& moves, bool askSlots) {
    store.Unpack(from, board);
    batch.from = from;
    batch.count = 0;
    batch.played = 0;
    batch.unplayable = 0;
    batch.candidatesAsked = false;
    const int n = LegalMoves(board, moves);
    for (int m = 0; m < n; ++m) {
        Solver::Store::Successor& next = batch.successors[batch.count];
        next.board = board;
        next.move = moves[static_cast<std::size_t>(m)];
        // A legal move is already one the player may make, along a direction the block
        // allows: played direct, the rules need not ask again.
        Move played = next.move;
        played.direct = true;
        const MoveOutcome outcome = Apply(layout, next.board, played);
        if (outcome.result == MoveResult::Refused)
            continue;
        if (!outcome.Played()) {
            ++batch.unplayable;
            continue;
        }
        ++batch.played;
        // A flick that went nowhere leads back here: no need to look it up.
        next.stayed = !outcome.moved && SamePosition(next.board, board);
        if (!next.stayed) {
            next.hash = store.LookupWord(next.board);
            if (askSlots)
                store.PrefetchSlot(next.hash);
        }
        ++batch.count;
    }
}

void AskSlots(const Solver::Store& store, const Batch& batch) {
    for (std::size_t i = 0; i < batch.count; ++i) {
        if (!batch.successors[i].stayed)
            store.PrefetchSlot(batch.successors[i].hash);
    }
}

void AskCandidates(const Solver::Store& store, Batch& batch) {
    for (std::size_t i = 0; i < batch.count; ++i) {
        const Solver::Store::Successor& next = batch.successors[i];
        if (!next.stayed)
            store.PrefetchCandidates(next.hash);
    }
    batch.candidatesAsked = true;
}

// Looks a batch's successors up in the order they were played, adding the new ones. Gives
// false when the pass is over (the limit, or a goal when the pass stops at one).
bool LookUp(Solver::Store& store, Batch& batch, Pass& pass, std::size_t limit, bool full) {
    const std::uint32_t at = batch.from;
    pass.played += batch.played;
    pass.unplayable += batch.unplayable;
    if (store.keepEdges)
        store.edgeStart.push_back(store.edges.size());
    for (std::size_t i = 0; i < batch.count; ++i) {
        const Solver::Store::Successor& next = batch.successors[i];
        std::uint32_t index = at;
        bool added = false;
        if (!next.stayed) {
            // Without keys a position is compared by its packed words; with them it is
            // packed only to be kept.
            if (!store.key.usable)
                store.Pack(next.board);
            std::size_t slot = 0;
            index = store.Find(next.hash, slot);
            added = index == Solver::Store::kNone;
            if (added) {
                if (store.key.usable)
                    store.Pack(next.board);
                if (store.Count() >= limit || !store.HasRoom()) {
                    pass.exhausted = true;
                    return false;
                }
                index = store.Add(next.hash, slot, at, next.move);
            }
        }
        if (store.keepEdges)
            store.edges.push_back(index);
        if (at == 0 && full)
            pass.firstMoves.emplace_back(next.move, index);
        if (added && next.board.IsComplete() && pass.goal == Solver::Store::kNone) {
            pass.goal = index;
            if (!full)
                return false;
        }
    }
    return true;
}

// Room for a run of states expanded at once.
struct Chunk {
    std::vector<Solver::Store::Successor> successors;
    std::vector<Batch> batches;
};

// States in the queue from which a run is expanded on several threads, and the most in one.
constexpr std::size_t kChunkFrom = 1024;
constexpr std::size_t kChunkMost = 8192;

// Gets a chunk ready for `count` states.
void PrepareChunk(const Solver::Store& store, Chunk& chunk, std::size_t count) {
    const std::size_t bound = store.movesBound;
    chunk.batches.resize(count);
    if (chunk.successors.size() < count * bound)
        chunk.successors.resize(count * bound);
    for (std::size_t i = 0; i < count; ++i)
        chunk.batches[i].successors = &chunk.successors[i * bound];
}

// Expands the states [first, first + count) into the chunk, a run of them on each of the
// store's threads. With `share`, this thread expands a run too and all are done when it
// returns; without, the threads are handed back still working, to be joined. A thread that
// cannot be started leaves its run to this thread (and the store to one thread from then on).
std::vector<std::thread> ExpandChunk(Solver::Store& store, const Layout& layout, std::size_t first,
                                     std::size_t count, Chunk& chunk, bool share) {
    const auto expand = [&store, &layout, &chunk, first](std::size_t from, std::size_t to) {
        Board board;
        MoveList moves;
        for (std::size_t i = from; i < to; ++i) {
            Expand(store, layout, static_cast<std::uint32_t>(first + i), chunk.batches[i], board,
                   moves, false);
        }
    };
    const auto parts = static_cast<std::size_t>(std::max(store.threads, 1));
    const auto partStart = [&](std::size_t t) { return count * t / parts; };
    std::vector<std::thread> helpers;
    std::size_t part = share ? 1 : 0;
    try {
        for (; part < parts; ++part)
            helpers.emplace_back(expand, partStart(part), partStart(part + 1));
    } catch (const std::system_error&) {
        store.threads = 1;  // none to be had here (a browser page): this thread does the rest
    }
    if (share)
        expand(0, partStart(1));
    expand(partStart(part), count);
    if (share) {
        for (std::thread& helper : helpers)
            helper.join();
        helpers.clear();
    }
    return helpers;
}

// Looks a chunk's batches up in queue order, asking the memory for each batch's slots two
// batches ahead. Gives false when the pass is over, as LookUp does.
bool LookUpChunk(Solver::Store& store, Chunk& chunk, std::size_t count, Pass& pass,
                 std::size_t limit, bool full) {
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 2); ++i)
        AskSlots(store, chunk.batches[i]);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 < count)
            AskSlots(store, chunk.batches[i + 2]);
        if (i + 1 < count)
            AskCandidates(store, chunk.batches[i + 1]);
        if (!LookUp(store, chunk.batches[i], pass, limit, full))
            return false;
    }
    return true;
}

// A long queue, run after run: each run is expanded on several threads while this thread
// looks up the run before it. That needs the positions the threads read to stay where they
// are while this thread adds more, so the store is given room for every position the pass
// may meet first; where that room cannot be had, each run is expanded and only then looked
// up. Gives false when the pass is over; `next` is left past the runs looked up.
bool ExploreRuns(Solver::Store& store, const Layout& layout, std::size_t& next,
                 std::size_t chunkMost, std::array<Chunk, 2>& chunks, Pass& pass, std::size_t limit,
                 bool full) {
    Chunk* current = &chunks[0];
    Chunk* ahead = &chunks[1];
    std::size_t count = std::min(store.Count() - next, chunkMost);
    PrepareChunk(store, *current, count);
    ExpandChunk(store, layout, next, count, *current, true);
    // Only once threads are known to start.
    const bool overlap = store.threads > 1 && store.MakeRoomFor(limit);
    for (;;) {
        const std::size_t after = next + count;
        std::size_t aheadCount = 0;
        std::vector<std::thread> expanding;
        if (overlap && store.threads > 1 && store.Count() - after >= kChunkFrom) {
            aheadCount = std::min(store.Count() - after, chunkMost);
            PrepareChunk(store, *ahead, aheadCount);
            expanding = ExpandChunk(store, layout, after, aheadCount, *ahead, false);
        }
        const bool goOn = LookUpChunk(store, *current, count, pass, limit, full);
        for (std::thread& helper : expanding)
            helper.join();
        if (!goOn)
            return false;
        next = after;
        if (aheadCount == 0)
            return true;
        std::swap(current, ahead);
        count = aheadCount;
    }
}

// Breadth-first over the positions reachable from `start`: the store's positions are the
// queue, in the order they were met. Stops at the first complete position unless `full`.
//
// Looking a position up waits twice for memory, for its slot and then for the position the
// slot points to, and most successors are positions met before. So the work is staggered
// over three states: while one state is expanded (its successors' slots asked for), the
// positions the slots of the state before point to are asked for, and the state before that
// is looked up. The lookups still run state by state in queue order, so the pass meets,
// numbers and stops at exactly the positions an unstaggered search would.
Pass Explore(Solver::Store& store, const Layout& layout, const Board& start, std::size_t maxStates,
             bool full) {
    Pass pass;
    const std::size_t limit = std::clamp<std::size_t>(maxStates, 1, Solver::Store::kNone - 1);
    store.Pack(start);
    const std::uint64_t startHash = store.LookupWord(start);
    std::size_t slot = 0;
    store.Find(startHash, slot);
    store.Add(startHash, slot, Solver::Store::kNone, Move{});
    if (start.IsComplete()) {
        pass.goal = 0;
        if (!full)
            return pass;
    }
    constexpr std::size_t kInFlight = Solver::Store::kBatches;
    std::array<Batch, kInFlight> batches;
    for (std::size_t b = 0; b < kInFlight; ++b)
        batches[b].successors = &store.successors[b * Solver::Store::kBatchSize];
    std::size_t oldest = 0;  // batches[oldest % kInFlight] is looked up next
    std::size_t pending = 0;
    std::size_t next = 0;  // the next state to expand
    Board board;
    MoveList moves;
    std::array<Chunk, 2> chunks;
    const std::size_t chunkMost = std::clamp<std::size_t>(
        (std::size_t{32} << 20) / (store.movesBound * sizeof(Solver::Store::Successor)), kChunkFrom,
        kChunkMost);
    for (;;) {
        // A long queue is expanded a run at a time on several threads, once the batches
        // under way are looked up.
        const bool chunked = store.threads > 1 && store.Count() - next >= kChunkFrom;
        if (chunked && pending == 0) {
            if (!ExploreRuns(store, layout, next, chunkMost, chunks, pass, limit, full))
                return pass;
            continue;
        }
        if (!chunked && pending < kInFlight && next < store.Count()) {
            Expand(store, layout, static_cast<std::uint32_t>(next),
                   batches[(oldest + pending) % kInFlight], board, moves, true);
            ++next;
            ++pending;
            if (pending < kInFlight)
                continue;
        }
        if (pending == 0)
            break;
        // The batch expanded the round before last has its slots in by now.
        if (pending >= 2) {
            Batch& asked = batches[(oldest + pending - 2) % kInFlight];
            if (!asked.candidatesAsked)
                AskCandidates(store, asked);
        }
        Batch& due = batches[oldest % kInFlight];
        if (!due.candidatesAsked)
            AskCandidates(store, due);
        if (!LookUp(store, due, pass, limit, full))
            return pass;
        ++oldest;
        --pending;
    }
    if (store.keepEdges)
        store.edgeStart.push_back(store.edges.size());
    return pass;
}

}  // namespace

Solver::Solver() : store_(std::make_unique<Store>()) {}
Solver::~Solver() = default;

Solution Solver::Solve(const Layout& layout, const Board& start, SolveLimits limits) {
    store_->Reset(layout, start, false);
    const Pass pass = Explore(*store_, layout, start, limits.maxStates, false);
    Solution solution;
    solution.statesExplored = store_->Count();
    solution.unplayableMoves = pass.unplayable;
    solution.movesPlayed = pass.played;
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
    store.Reset(layout, start, true);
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
    for (std::size_t i = 0; i < count; ++i) {
        // A complete position's flags word says so without unpacking it.
        if ((store.words[store.offset[i] + 2] >> 8) & Board::Complete) {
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
