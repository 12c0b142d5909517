#include "core/model/Solver.h"

#include "core/model/WorkCrew.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <thread>
#include <type_traits>

namespace glissade::model {

// Positions are kept packed, one after another in a single array of words, so that a search
// of millions of positions stays within memory: two words of bookkeeping that positions are
// not compared by (the bots' round and the move count, then the position's index), a word
// with the block count and flags, a word with the wires, a word per block, and a word per 64
// squares of the map for the painted trails. Packed positions compare equal exactly when
// SamePosition holds: the words past the second hold every field SamePosition reads, and the
// slots and trail bits they leave out are zero on every board. (Where a position fits a key,
// see Key, the key alone is kept.)
struct Solver::Store {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::size_t kHeader = 4;

    std::size_t trailWords = 0;
    std::vector<std::uint64_t> words;   // where keys are usable, each position's key
    std::vector<std::uint64_t> offset;  // per position, into words; none with keys
    std::vector<std::uint32_t> parent;  // per position: where the search first met it
    std::vector<Move> via;              // per position: the move that led there
    // The table is cut in shards by the top bits of the positions' hashes, so that several
    // threads can look positions up at once, each in shards of its own (see ShardedRuns).
    static constexpr int kShardBits = 3;
    static constexpr std::size_t kShards = std::size_t{1} << kShardBits;
    static std::size_t ShardOf(std::uint64_t hash) {
        return static_cast<std::size_t>(hash >> (64 - kShardBits));
    }
    // Open addressing, half full at most: each slot holds where the position starts in
    // `words`, + 1, in its high half (0 for an empty slot) and the low half of its hash,
    // which both places it and turns most strangers away without a look at the position.
    // A lookup thus reads the slot and the position, nothing else.
    struct PackedShard {
        std::vector<std::uint64_t> slots;
        std::size_t mask = 0;
        std::size_t used = 0;
    };
    std::array<PackedShard, kShards> packedShards;
    std::vector<std::uint64_t> packed;  // the position being looked up

    // Where little of a board can change (no block appears, vanishes, merges or paints, no
    // bot), a position fits in one word: each block's square, and its rotation and count
    // where pads or counts change them, the wires, and whether it is complete. The table
    // then holds the words themselves, and a lookup reads its slot and nothing else; the
    // store keeps the key alone, and a position is the start with the key's fields put in.
    struct Key {
        bool usable = false;
        int blocks = 0;
        int squareBits = 0;
        int rotationBits = 0;
        std::array<std::uint8_t, kMaxBlocks> countBits{};
        int switchableBits = 0;
        int switchBits = 0;

        // A field with no bits never changes, and is left out of the key.
        std::uint64_t Of(const Board& board) const {
            std::uint64_t key = board.flags & Board::Complete;
            int shift = 1;
            const auto put = [&key, &shift](std::uint64_t value, int bits) {
                if (bits > 0)
                    key |= value << shift;
                shift += bits;
            };
            for (int i = 0; i < blocks; ++i) {
                const BlockState& b = board.blocks[static_cast<std::size_t>(i)];
                put(b.square, squareBits);
                put(b.rotation, rotationBits);
                put(b.count, countBits[static_cast<std::size_t>(i)]);
            }
            put(board.switchedOn, switchableBits);
            put(board.pressed, switchBits);
            return key;
        }
        // Puts the fields of `key` into `board`, a board of the same search.
        void Into(std::uint64_t key, Board& board) const {
            board.flags = static_cast<std::uint8_t>((board.flags & ~Board::Complete) |
                                                    (key & Board::Complete));
            int shift = 1;
            const auto take = [key, &shift](auto& field, int bits) {
                if (bits > 0) {
                    using Field = std::remove_reference_t<decltype(field)>;
                    field = static_cast<Field>((key >> shift) & ((std::uint64_t{1} << bits) - 1));
                }
                shift += bits;
            };
            for (int i = 0; i < blocks; ++i) {
                BlockState& b = board.blocks[static_cast<std::size_t>(i)];
                std::uint16_t square = b.square;
                take(square, squareBits);
                b.square = square & 0x3ffu;
                take(b.rotation, rotationBits);
                take(b.count, countBits[static_cast<std::size_t>(i)]);
            }
            take(board.switchedOn, switchableBits);
            take(board.pressed, switchBits);
        }
    };
    // No key has its top bit set (keys are at most 63 bits), so this marks an empty slot.
    static constexpr std::uint64_t kEmptyKey = std::numeric_limits<std::uint64_t>::max();
    struct KeySlot {
        std::uint64_t key = kEmptyKey;
        std::uint64_t index = 0;
    };
    // The key table, cut in shards by the keys' hashes as the packed one is by positions'.
    struct KeyShard {
        std::vector<KeySlot> slots;
        std::size_t mask = 0;
        std::size_t used = 0;
    };
    Key key;
    Board keyStart;  // the board every position's key is put into
    std::array<KeyShard, kShards> keyShards;

    // Threads a long queue is shared by (see ShardedRuns); 1 where none can be started. The
    // crew is started the first time a queue is long enough to need it.
    int threads = ThreadsToUse();
    std::unique_ptr<WorkCrew> crew;
    static int ThreadsToUse() {
        if (!kThreadsCanStart)
            return 1;
        return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    }
    // The most moves one position can have: eight a block, and blocks only come from
    // pads that add them.
    std::size_t movesBound = kMaxBlocks * kDirections;

    static Key KeyFor(const Layout& layout, const Board& start) {
        Key k;
        bool rotates = false;
        int switchables = 0;
        for (const Pad& pad : layout.pads) {
            if (pad.ChangesBlockCount())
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
            if (!b.Plain())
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
        // Only a block that paints lays a trail, and only its copy paints too: without one
        // at the start the trails stay empty, and positions need no words for them.
        bool paints = false;
        for (int i = 0; i < start.blockCount; ++i)
            paints = paints || start.blocks[static_cast<std::size_t>(i)].Paints();
        trailWords = paints ? std::min<std::size_t>((squares + 63) / 64, kTrailWords) : 0;
        const std::size_t lastCount = Count();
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
        const std::size_t shardSlots = slots / kShards;
        key = KeyFor(layout, start);
        keyStart = start;
        const bool adding = std::any_of(layout.pads.begin(), layout.pads.end(),
                                        [](const Pad& p) { return p.AddsBlocks(); });
        movesBound = static_cast<std::size_t>(kDirections) *
                     (adding ? kMaxBlocks : std::max<int>(start.blockCount, 1));
        // Only the table the search uses is kept; the other one gives its memory back.
        const auto clear = [shardSlots](auto& shards, auto empty) {
            for (auto& shard : shards) {
                if (shard.slots.size() != shardSlots) {
                    shard.slots.assign(shardSlots, empty);
                    shard.slots.shrink_to_fit();
                } else {
                    std::fill(shard.slots.begin(), shard.slots.end(), empty);
                }
                shard.mask = shardSlots - 1;
                shard.used = 0;
            }
        };
        if (key.usable) {
            packedShards = {};
            clear(keyShards, KeySlot{});
        } else {
            keyShards = {};
            clear(packedShards, std::uint64_t{0});
        }
        edgeStart.clear();
        edges.clear();
        successors.resize(kBatches * kBatchSize);
    }

    // What a position is looked up by: its key where keys are usable, else its hash.
    std::uint64_t LookupWord(const Board& board) const {
        return key.usable ? key.Of(board) : PositionHash(board);
    }
    static std::uint64_t KeyHash(std::uint64_t k) {
        k *= 0x9E3779B97F4A7C15ull;
        return k ^ (k >> 31);
    }

    std::size_t Count() const { return parent.size(); }
    bool CompleteAt(std::size_t index) const {
        if (key.usable)
            return (words[index] & Board::Complete) != 0;
        return ((words[offset[index] + 2] >> 8) & Board::Complete) != 0;
    }

    // The words a board packs into, and the most a board of this search may need.
    std::size_t PackedLength(const Board& board) const {
        return kHeader + board.blockCount + trailWords;
    }
    std::size_t MostPackedLength() const { return kHeader + movesBound / kDirections + trailWords; }
    // Writes the board's packed words at `out`, its index left 0 until it is kept.
    void PackTo(const Board& board, std::uint64_t* out) const {
        *out++ = static_cast<std::uint64_t>(board.roundIndex) |
                 static_cast<std::uint64_t>(board.placesInOrder) << 8 |
                 static_cast<std::uint64_t>(static_cast<std::uint32_t>(board.moveCount)) << 32;
        *out++ = 0;
        *out++ = static_cast<std::uint64_t>(board.blockCount) |
                 static_cast<std::uint64_t>(board.flags) << 8;
        *out++ = static_cast<std::uint64_t>(board.switchedOn) |
                 static_cast<std::uint64_t>(board.pressed) << 32;
        std::memcpy(out, board.blocks.data(), board.blockCount * sizeof(std::uint64_t));
        out += board.blockCount;
        for (std::size_t w = 0; w < trailWords; ++w)
            *out++ = board.trails[w];
    }
    void Pack(const Board& board) {
        packed.resize(PackedLength(board));
        PackTo(board, packed.data());
    }
    // The length of packed words, read from their block count.
    std::size_t PackedLength(const std::uint64_t* p) const {
        return kHeader + (p[2] & 0xffu) + trailWords;
    }
    // Whether two packed positions are the same position. The block count sits in the
    // third word, so equal third words mean equal lengths.
    bool SamePacked(const std::uint64_t* a, const std::uint64_t* b) const {
        return a[2] == b[2] && std::memcmp(a + 3, b + 3, (PackedLength(a) - 3) * sizeof *a) == 0;
    }

    void Unpack(std::size_t index, Board& board) const {
        if (key.usable) {
            board = keyStart;
            key.Into(words[index], board);
            return;
        }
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
        return SamePacked(&words[start], packed.data());
    }

    static std::uint64_t StartIn(std::uint64_t slot) { return (slot >> 32) - 1; }
    std::uint32_t IndexAt(std::uint64_t start) const {
        return static_cast<std::uint32_t>(words[start + 1]);
    }
    static bool Fits(std::uint64_t slot, std::uint64_t h) {
        return static_cast<std::uint32_t>(slot) == static_cast<std::uint32_t>(h);
    }

    // Fills the empty slot `at` of a shard, and grows the shard once it is half full.
    template <typename Shard, typename Slot>
    static void Put(Shard& shard, std::size_t at, Slot slot) {
        shard.slots[at] = slot;
        if (++shard.used * 2 > shard.mask + 1)
            Grow(shard);
    }
    static void Grow(KeyShard& shard) {
        std::vector<KeySlot> bigger(shard.slots.size() * 2);
        const std::size_t biggerMask = bigger.size() - 1;
        for (const KeySlot& slot : shard.slots) {
            if (slot.key == kEmptyKey)
                continue;
            std::size_t at = KeyHash(slot.key) & biggerMask;
            while (bigger[at].key != kEmptyKey)
                at = (at + 1) & biggerMask;
            bigger[at] = slot;
        }
        shard.slots.swap(bigger);
        shard.mask = biggerMask;
    }
    static void Grow(PackedShard& shard) {
        std::vector<std::uint64_t> bigger(shard.slots.size() * 2, 0u);
        const std::size_t biggerMask = bigger.size() - 1;
        for (std::uint64_t slot : shard.slots) {
            if (slot == 0)
                continue;
            std::size_t at = static_cast<std::uint32_t>(slot) & biggerMask;
            while (bigger[at] != 0)
                at = (at + 1) & biggerMask;
            bigger[at] = slot;
        }
        shard.slots.swap(bigger);
        shard.mask = biggerMask;
    }

    // The index of the position looked up by `h` (its LookupWord; without keys, the
    // position must be packed), or kNone; `at` is left on the slot it would take.
    std::uint32_t Find(std::uint64_t h, std::size_t& at) const {
        if (key.usable) {
            const std::uint64_t keyHash = KeyHash(h);
            const KeyShard& shard = keyShards[ShardOf(keyHash)];
            for (at = keyHash & shard.mask; shard.slots[at].key != kEmptyKey;
                 at = (at + 1) & shard.mask) {
                if (shard.slots[at].key == h)
                    return static_cast<std::uint32_t>(shard.slots[at].index);
            }
            return kNone;
        }
        const PackedShard& shard = packedShards[ShardOf(h)];
        for (at = h & shard.mask; shard.slots[at] != 0; at = (at + 1) & shard.mask) {
            if (Fits(shard.slots[at], h) && SameAsPacked(StartIn(shard.slots[at])))
                return IndexAt(StartIn(shard.slots[at]));
        }
        return kNone;
    }

    // Where a slot points, a position's start + 1 is below kPendingStart, which marks a
    // position met but not yet kept (see ShardedRuns).
    static constexpr std::uint64_t kPendingStart = std::uint64_t{1} << 31;
    // Whether a packed position of `length` words fits where a slot can point (a key always
    // does).
    bool HasRoom(std::size_t length) const {
        return key.usable || words.size() + length < kPendingStart - 1;
    }

    // Adds the packed position on the slot Find left, and gives its index.
    std::uint32_t Add(std::uint64_t h, std::size_t at, std::uint32_t from, Move move) {
        const std::uint64_t start = words.size();
        const std::uint32_t index = Keep(h, from, move);
        if (key.usable)
            Put(keyShards[ShardOf(KeyHash(h))], at, KeySlot{h, index});
        else
            Put(packedShards[ShardOf(h)], at, (start + 1) << 32 | static_cast<std::uint32_t>(h));
        return index;
    }
    // Keeps the position looked up by `h` (without keys, the packed one), met first from
    // `from` by `move`, and gives its index; the table is the caller's.
    std::uint32_t Keep(std::uint64_t h, std::uint32_t from, Move move) {
        if (!key.usable)
            return Keep(packed.data(), packed.size(), from, move);
        const auto index = static_cast<std::uint32_t>(Count());
        words.push_back(h);
        parent.push_back(from);
        via.push_back(move);
        return index;
    }
    // Keeps the packed position of `length` words at `position`.
    std::uint32_t Keep(const std::uint64_t* position, std::size_t length, std::uint32_t from,
                       Move move) {
        const auto index = static_cast<std::uint32_t>(Count());
        const std::size_t start = words.size();
        offset.push_back(start);
        words.insert(words.end(), position, position + length);
        words[start + 1] = index;
        parent.push_back(from);
        via.push_back(move);
        return index;
    }
    // Room for `more` positions, so that keeping them copies none kept before. Asked for
    // ahead of a long search: it only reserves addresses, memory is taken as it is used.
    void Reserve(std::size_t more) {
        constexpr std::size_t kMostBytes = std::size_t{4} << 30;
        const std::size_t length = key.usable ? 1 : MostPackedLength();
        more = std::min({more, kMostBytes / sizeof(std::uint64_t) / length, std::size_t{1} << 26});
        try {
            words.reserve(words.size() + more * length);
            if (!key.usable)
                offset.reserve(offset.size() + more);
            parent.reserve(parent.size() + more);
            via.reserve(via.size() + more);
        } catch (const std::bad_alloc&) {
            // Then the arrays grow as they go.
        }
    }

    // Asks the memory for what looking up the position will read: its slot now, the
    // positions it may be once the slot is in, so that the lookups of a position's
    // successors wait for memory together rather than one after another.
    void PrefetchSlot(std::uint64_t h) const {
        if (key.usable) {
            const std::uint64_t keyHash = KeyHash(h);
            const KeyShard& shard = keyShards[ShardOf(keyHash)];
            __builtin_prefetch(&shard.slots[keyHash & shard.mask]);
        } else {
            const PackedShard& shard = packedShards[ShardOf(h)];
            __builtin_prefetch(&shard.slots[h & shard.mask]);
        }
    }
    void PrefetchCandidates(std::uint64_t h) const {
        if (key.usable)
            return;  // the slot is all a lookup reads
        const PackedShard& shard = packedShards[ShardOf(h)];
        for (std::size_t at = h & shard.mask; shard.slots[at] != 0; at = (at + 1) & shard.mask) {
            if (Fits(shard.slots[at], h))
                __builtin_prefetch(&words[StartIn(shard.slots[at])]);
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
    std::uint32_t first = 0;                         // in a run: the place of the first successor
    std::size_t count = 0;
    std::size_t played = 0;
    std::size_t unplayable = 0;
    bool candidatesAsked = false;
};

// Plays a legal move on `next`, a copy of the board it is legal on, and counts it into the
// batch. A legal move is already one the player may make, along a direction the block
// allows: played direct, the rules need not ask again. False for a move with no position to
// look up (refused, or one the model cannot finish).
bool PlayLegal(const Layout& layout, Board& next, Move move, Batch& batch, MoveOutcome& outcome) {
    move.direct = true;
    outcome = Apply(layout, next, move);
    if (outcome.result == MoveResult::Refused)
        return false;
    if (!outcome.Played()) {
        ++batch.unplayable;
        return false;
    }
    ++batch.played;
    return true;
}

// Plays every legal move on state `from` into `batch`, and asks the memory for the slot each
// successor's lookup will start at.
void Expand(const Solver::Store& store, const Layout& layout, std::uint32_t from, Batch& batch,
            Board& board, MoveList& moves) {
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
        MoveOutcome outcome;
        if (!PlayLegal(layout, next.board, next.move, batch, outcome))
            continue;
        // A flick that went nowhere leads back here: no need to look it up.
        next.stayed = !outcome.moved && SamePosition(next.board, board);
        if (!next.stayed) {
            next.hash = store.LookupWord(next.board);
            store.PrefetchSlot(next.hash);
        }
        ++batch.count;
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

// Counts a batch's moves into the pass before its successors are looked up.
void Begin(Solver::Store& store, const Batch& batch, Pass& pass) {
    pass.played += batch.played;
    pass.unplayable += batch.unplayable;
    if (store.keepEdges)
        store.edgeStart.push_back(store.edges.size());
}

// Notes where a move from state `at` led (`index`, `added` when the position is new): the
// edge an analysis keeps, a first move, the goal. Gives false when the pass stops there.
bool Record(Solver::Store& store, Pass& pass, std::uint32_t at, Move move, std::uint32_t index,
            bool added, bool complete, bool full) {
    if (store.keepEdges)
        store.edges.push_back(index);
    if (at == 0 && full)
        pass.firstMoves.emplace_back(move, index);
    if (added && complete && pass.goal == Solver::Store::kNone) {
        pass.goal = index;
        if (!full)
            return false;
    }
    return true;
}

// Looks a batch's successors up in the order they were played, adding the new ones. Gives
// false when the pass is over (the limit, or a goal when the pass stops at one).
bool LookUp(Solver::Store& store, Batch& batch, Pass& pass, std::size_t limit, bool full) {
    const std::uint32_t at = batch.from;
    Begin(store, batch, pass);
    for (std::size_t i = 0; i < batch.count; ++i) {
        const Solver::Store::Successor& next = batch.successors[i];
        std::uint32_t index = at;
        bool added = false;
        if (!next.stayed) {
            // Without keys a position is compared by its packed words.
            if (!store.key.usable)
                store.Pack(next.board);
            std::size_t slot = 0;
            index = store.Find(next.hash, slot);
            added = index == Solver::Store::kNone;
            if (added) {
                if (store.Count() >= limit || !store.HasRoom(store.packed.size())) {
                    pass.exhausted = true;
                    return false;
                }
                index = store.Add(next.hash, slot, at, next.move);
            }
        }
        if (!Record(store, pass, at, next.move, index, added, next.board.IsComplete(), full))
            return false;
    }
    return true;
}

// A successor to look up in one shard of the table: its key (without keys, its hash) and its
// place in the run (see Chunk).
struct Keyed {
    std::uint64_t key;
    std::uint32_t place;
};

// What a run's lookup found for a successor.
enum class Seen : std::uint8_t {
    Stayed,  // the flick went nowhere
    Before,  // a position kept before the run: `found` is its index
    New,     // the first of the run to meet a position not kept before
    Again,   // a position the run met first at place `found`
};

// A successor in a run: where keys are usable, its key is all of it the search keeps;
// without, its hash, and its packed words are in the run's words.
struct RunNext {
    std::uint64_t key;
    std::uint32_t found;
    Move move;
    Seen seen;
};

// Room for a run of states expanded at once, part by part as the threads expand them: per
// place, the successors (and without keys, each one's packed words); per shard, the
// successors to look up in that shard. A place is its part and its place in the part, so
// that places follow the queue's order.
struct Chunk {
    static constexpr int kPartShift = 24;
    static constexpr std::uint32_t kInPart = (std::uint32_t{1} << kPartShift) - 1;
    struct Part {
        std::vector<RunNext> next;
        std::vector<std::uint64_t> words;
        std::array<std::vector<Keyed>, Solver::Store::kShards> keyed;
    };
    std::vector<Batch> batches;
    std::vector<Part> parts;
    std::size_t stride = 0;  // words a place has

    RunNext& Next(std::uint32_t place) { return parts[place >> kPartShift].next[place & kInPart]; }
    const RunNext& Next(std::uint32_t place) const {
        return parts[place >> kPartShift].next[place & kInPart];
    }
    const std::uint64_t* WordsAt(std::uint32_t place) const {
        return &parts[place >> kPartShift].words[(place & kInPart) * stride];
    }
};

// States in the queue from which a run is expanded on several threads, and the most in one.
constexpr std::size_t kChunkFrom = 1024;
constexpr std::size_t kChunkMost = 8192;

// The bytes one place of a run takes.
std::size_t PlaceSize(const Solver::Store& store) {
    return sizeof(RunNext) +
           (store.key.usable ? 0 : store.MostPackedLength() * sizeof(std::uint64_t));
}

// Gets a chunk ready for `count` states expanded in `parts` parts.
void PrepareChunk(const Solver::Store& store, Chunk& chunk, std::size_t count, std::size_t parts) {
    chunk.batches.resize(count);
    chunk.parts.resize(std::max(chunk.parts.size(), parts));
    chunk.stride = store.key.usable ? 0 : store.MostPackedLength();
    for (Chunk::Part& part : chunk.parts) {
        part.next.clear();
        part.words.clear();
        for (std::vector<Keyed>& list : part.keyed)
            list.clear();
    }
}

// Plays every legal move on state `from` into the batch's counts and the next places of
// part `part`, each sorted into its shard's list.
void ExpandInto(const Solver::Store& store, const Layout& layout, std::uint32_t from, Batch& batch,
                Chunk& chunk, std::size_t part, Board& board, Board& next, MoveList& moves) {
    using Store = Solver::Store;
    store.Unpack(from, board);
    const bool keys = store.key.usable;
    const std::uint64_t fromKey = keys ? store.words[from] : 0;
    Chunk::Part& room = chunk.parts[part];
    const auto partPlace = static_cast<std::uint32_t>(part << Chunk::kPartShift);
    batch.from = from;
    batch.first = partPlace | static_cast<std::uint32_t>(room.next.size());
    batch.count = 0;
    batch.played = 0;
    batch.unplayable = 0;
    const int n = LegalMoves(board, moves);
    for (int m = 0; m < n; ++m) {
        next = board;
        MoveOutcome outcome;
        if (!PlayLegal(layout, next, moves[static_cast<std::size_t>(m)], batch, outcome))
            continue;
        ++batch.count;
        const auto at = partPlace | static_cast<std::uint32_t>(room.next.size());
        RunNext& out = room.next.emplace_back();
        out.move = moves[static_cast<std::size_t>(m)];
        // A flick that went nowhere leads back here (with keys, equal keys say so).
        bool stayed = false;
        if (keys) {
            out.key = store.key.Of(next);
            stayed = out.key == fromKey;
        } else {
            stayed = !outcome.moved && SamePosition(next, board);
            // Every place has its words, so that a place finds them by its number.
            room.words.resize(room.words.size() + chunk.stride);
            if (!stayed) {
                out.key = PositionHash(next);
                store.PackTo(next, &room.words[room.words.size() - chunk.stride]);
            }
        }
        if (stayed) {
            out.seen = Seen::Stayed;
            continue;
        }
        const std::uint64_t hash = keys ? Store::KeyHash(out.key) : out.key;
        room.keyed[Store::ShardOf(hash)].push_back({out.key, at});
    }
}

// Expands part `part` of `parts` of the chunk, whose states start at `first`.
void ExpandPart(const Solver::Store& store, const Layout& layout, std::size_t first,
                std::size_t count, Chunk& chunk, std::size_t part, std::size_t parts) {
    Board board;
    Board next;
    MoveList moves;
    const std::size_t from = count * part / parts;
    const std::size_t to = count * (part + 1) / parts;
    for (std::size_t i = from; i < to; ++i) {
        ExpandInto(store, layout, static_cast<std::uint32_t>(first + i), chunk.batches[i], chunk,
                   part, board, next, moves);
    }
}

// Makes sure the store has its crew; false where no thread could be had, and the store is
// left to this thread from then on.
bool HasCrew(Solver::Store& store) {
    if (!store.crew)
        store.crew = std::make_unique<WorkCrew>(store.threads - 1);
    store.threads = store.crew->Helpers() + 1;
    return store.threads > 1;
}

// Runs `work` on each of the crew's threads and this one, each with its own number (this
// one's the last), and returns once all are done. The helpers work on what the caller
// holds: when this thread's share fails (memory running out), they finish before the
// failure unwinds it.
template <typename Work>
void OnAll(Solver::Store& store, const Work& work) {
    store.crew->Start([&work](int helper) { work(static_cast<std::size_t>(helper)); });
    try {
        work(static_cast<std::size_t>(store.crew->Helpers()));
    } catch (...) {
        try {
            store.crew->Wait();
        } catch (...) {
            // This thread's failure is the one passed on.
        }
        throw;
    }
    store.crew->Wait();
}

// What runs share from one to the next: the new positions the last run met, each with its
// place in that run, and per place, the index it was kept at.
struct RunLookups {
    std::array<std::vector<Keyed>, Solver::Store::kShards> fresh;  // per shard
    std::vector<std::vector<std::uint32_t>> kept;                  // per part and place in it

    std::uint32_t& Kept(std::uint32_t place) {
        return kept[place >> Chunk::kPartShift][place & Chunk::kInPart];
    }
};
constexpr std::uint64_t kPending = std::uint64_t{1} << 63;  // a key's index is a place in the run

// Looks a run's successors up in key shard `s`, in queue order, adding the positions met
// for the first time as pending (their place in the run for an index); first gives the
// pending ones of the run before their indices.
void LookUpKeyShard(Solver::Store& store, Chunk& chunk, std::size_t parts, std::size_t s,
                    RunLookups& lookups) {
    using Store = Solver::Store;
    Store::KeyShard& shard = store.keyShards[s];
    const auto slotOf = [&shard](std::uint64_t key) {
        std::size_t at = Store::KeyHash(key) & shard.mask;
        while (shard.slots[at].key != key && shard.slots[at].key != Store::kEmptyKey)
            at = (at + 1) & shard.mask;
        return at;
    };
    std::vector<Keyed>& fresh = lookups.fresh[s];
    for (const Keyed& f : fresh)
        shard.slots[slotOf(f.key)].index = lookups.Kept(f.place);
    fresh.clear();
    constexpr std::size_t kAhead = 12;  // lookups the memory is asked for ahead
    for (std::size_t part = 0; part < parts; ++part) {
        const std::vector<Keyed>& list = chunk.parts[part].keyed[s];
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (k + kAhead < list.size())
                __builtin_prefetch(&shard.slots[Store::KeyHash(list[k + kAhead].key) & shard.mask]);
            const Keyed& next = list[k];
            RunNext& out = chunk.Next(next.place);
            const std::size_t at = slotOf(next.key);
            const Store::KeySlot& slot = shard.slots[at];
            if (slot.key == next.key) {
                const bool pending = (slot.index & kPending) != 0;
                out.seen = pending ? Seen::Again : Seen::Before;
                out.found = static_cast<std::uint32_t>(slot.index);
                continue;
            }
            out.seen = Seen::New;
            fresh.push_back(next);
            Store::Put(shard, at, Store::KeySlot{next.key, kPending | next.place});
        }
    }
}

// The same for packed shard `s`: a pending slot points to its place in the run, and a
// successor is compared with the position a slot points to, kept or pending.
void LookUpPackedShard(Solver::Store& store, Chunk& chunk, std::size_t parts, std::size_t s,
                       RunLookups& lookups) {
    using Store = Solver::Store;
    Store::PackedShard& shard = store.packedShards[s];
    const auto pendingSlot = [](const Keyed& k) {
        return (Store::kPendingStart | k.place) << 32 | static_cast<std::uint32_t>(k.key);
    };
    std::vector<Keyed>& fresh = lookups.fresh[s];
    for (const Keyed& f : fresh) {
        std::size_t at = f.key & shard.mask;
        while (shard.slots[at] != pendingSlot(f))
            at = (at + 1) & shard.mask;
        const std::uint64_t start = store.offset[lookups.Kept(f.place)];
        shard.slots[at] = (start + 1) << 32 | static_cast<std::uint32_t>(f.key);
    }
    fresh.clear();
    constexpr std::size_t kAhead = 16;  // lookups the memory is asked for ahead, slot first
    const auto askCandidates = [&](std::uint64_t h) {
        for (std::size_t at = h & shard.mask; shard.slots[at] != 0; at = (at + 1) & shard.mask) {
            const std::uint64_t slot = shard.slots[at];
            if (Store::Fits(slot, h) && (slot >> 32) < Store::kPendingStart)
                __builtin_prefetch(&store.words[Store::StartIn(slot)]);
        }
    };
    for (std::size_t part = 0; part < parts; ++part) {
        const std::vector<Keyed>& list = chunk.parts[part].keyed[s];
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (k + kAhead < list.size())
                __builtin_prefetch(&shard.slots[list[k + kAhead].key & shard.mask]);
            if (k + kAhead / 2 < list.size())
                askCandidates(list[k + kAhead / 2].key);
            const Keyed& next = list[k];
            const std::uint64_t h = next.key;
            const std::uint64_t* mine = chunk.WordsAt(next.place);
            RunNext& out = chunk.Next(next.place);
            std::size_t at = h & shard.mask;
            bool met = false;
            for (; shard.slots[at] != 0; at = (at + 1) & shard.mask) {
                const std::uint64_t slot = shard.slots[at];
                if (!Store::Fits(slot, h))
                    continue;
                if ((slot >> 32) >= Store::kPendingStart) {
                    const auto first =
                        static_cast<std::uint32_t>((slot >> 32) - Store::kPendingStart);
                    if (store.SamePacked(chunk.WordsAt(first), mine)) {
                        out.seen = Seen::Again;
                        out.found = first;
                        met = true;
                        break;
                    }
                } else if (store.SamePacked(&store.words[Store::StartIn(slot)], mine)) {
                    out.seen = Seen::Before;
                    out.found = store.IndexAt(Store::StartIn(slot));
                    met = true;
                    break;
                }
            }
            if (met)
                continue;
            out.seen = Seen::New;
            fresh.push_back(next);
            Store::Put(shard, at, pendingSlot(next));
        }
    }
}

void LookUpShard(Solver::Store& store, Chunk& chunk, std::size_t parts, std::size_t s,
                 RunLookups& lookups) {
    if (store.key.usable)
        LookUpKeyShard(store, chunk, parts, s, lookups);
    else
        LookUpPackedShard(store, chunk, parts, s, lookups);
}

// Keeps a looked-up run's new positions in queue order. Gives false when the pass is over.
bool KeepRun(Solver::Store& store, const Chunk& chunk, std::size_t count, RunLookups& lookups,
             Pass& pass, std::size_t limit, bool full) {
    const bool keys = store.key.usable;
    for (std::size_t i = 0; i < count; ++i) {
        const Batch& batch = chunk.batches[i];
        const std::uint32_t at = batch.from;
        Begin(store, batch, pass);
        // A state's successors are side by side in their part.
        const RunNext* nexts = batch.count > 0 ? &chunk.Next(batch.first) : nullptr;
        for (std::size_t j = 0; j < batch.count; ++j) {
            const auto place = static_cast<std::uint32_t>(batch.first + j);
            const RunNext& next = nexts[j];
            std::uint32_t index = at;
            bool complete = false;
            switch (next.seen) {
                case Seen::Stayed:
                    break;
                case Seen::Before:
                    index = next.found;
                    break;
                case Seen::Again:
                    index = lookups.Kept(next.found);
                    break;
                case Seen::New: {
                    const std::uint64_t* words = keys ? nullptr : chunk.WordsAt(place);
                    const std::size_t length = keys ? 1 : store.PackedLength(words);
                    if (store.Count() >= limit || !store.HasRoom(length)) {
                        pass.exhausted = true;
                        return false;
                    }
                    if (keys) {
                        index = store.Keep(next.key, at, next.move);
                        complete = (next.key & Board::Complete) != 0;
                    } else {
                        index = store.Keep(words, length, at, next.move);
                        complete = ((words[2] >> 8) & Board::Complete) != 0;
                    }
                    lookups.Kept(place) = index;
                    break;
                }
            }
            if (!Record(store, pass, at, next.move, index, next.seen == Seen::New, complete, full))
                return false;
        }
    }
    return true;
}

// A long queue, run after run, every step of it on the crew and this thread together: the
// run's successors are played on all of them; each shard of the table is looked up by one
// of them, which takes the run's successors that fall in its shards in queue order, while
// the next run is expanded; then this thread keeps the new positions in queue order,
// numbering them as a plain search would. Nothing is kept while the threads run, so the
// positions they read stay put. A position met for the first time is marked pending in its
// shard until the next run's lookups, which first give the pending ones their places.
// Gives false when the pass is over; `next` is left past the runs looked up.
bool ShardedRuns(Solver::Store& store, const Layout& layout, std::size_t& next,
                 std::array<Chunk, 2>& chunks, RunLookups& lookups, Pass& pass, std::size_t limit,
                 bool full) {
    const auto workers = static_cast<std::size_t>(store.threads);
    // A run's places take a few tens of megabytes at most.
    const std::size_t chunkMost = std::clamp<std::size_t>(
        (std::size_t{32} << 20) / (store.movesBound * PlaceSize(store)), kChunkFrom, kChunkMost);
    store.Reserve(limit - store.Count());
    Chunk* current = &chunks[0];
    Chunk* ahead = &chunks[1];
    // A queue long enough for two runs is cut in two, so that the second is expanded while
    // the first is looked up.
    const std::size_t queue = store.Count() - next;
    std::size_t count = std::min(queue >= 2 * kChunkFrom ? queue / 2 : queue, chunkMost);
    PrepareChunk(store, *current, count, workers);
    OnAll(store, [&, current](std::size_t part) {
        ExpandPart(store, layout, next, count, *current, part, workers);
    });
    for (;;) {
        const std::size_t after = next + count;
        const std::size_t aheadCount =
            store.Count() - after >= kChunkFrom ? std::min(store.Count() - after, chunkMost) : 0;
        if (aheadCount > 0)
            PrepareChunk(store, *ahead, aheadCount, workers);
        OnAll(store, [&, current, ahead](std::size_t worker) {
            for (std::size_t s = worker; s < Solver::Store::kShards; s += workers)
                LookUpShard(store, *current, workers, s, lookups);
            if (aheadCount > 0)
                ExpandPart(store, layout, after, aheadCount, *ahead, worker, workers);
        });
        lookups.kept.resize(current->parts.size());
        for (std::size_t part = 0; part < current->parts.size(); ++part)
            lookups.kept[part].resize(current->parts[part].next.size());
        if (!KeepRun(store, *current, count, lookups, pass, limit, full))
            return false;
        next = after;
        if (aheadCount == 0)
            break;
        std::swap(current, ahead);
        count = aheadCount;
    }
    // The last run's new positions get their places before anything else looks them up.
    OnAll(store, [&, current](std::size_t worker) {
        for (std::size_t s = worker; s < Solver::Store::kShards; s += workers)
            LookUpShard(store, *current, 0, s, lookups);
    });
    return true;
}

// Breadth-first over the positions reachable from `start`: the store's positions are the
// queue, in the order they were met. Stops at the first complete position unless `full`.
//
// Looking a position up waits twice for memory, for its slot and then for the position the
// slot points to, and most successors are positions met before. So the work is staggered
// over three states: while one state is expanded (its successors' slots asked for), the
// positions the slots of the state before point to are asked for, and the state before that
// is looked up. The lookups still run state by state in queue order, so the pass meets,
// numbers and stops at exactly the positions an unstaggered search would. A long queue goes
// to ShardedRuns instead, where there are threads to share it.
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
    RunLookups lookups;
    for (;;) {
        // A long queue is gone through a run at a time on several threads, once the
        // batches under way are looked up.
        const bool chunked = store.threads > 1 && store.Count() - next >= kChunkFrom;
        if (chunked && pending == 0) {
            if (HasCrew(store) &&
                !ShardedRuns(store, layout, next, chunks, lookups, pass, limit, full))
                return pass;
            continue;
        }
        if (!chunked && pending < kInFlight && next < store.Count()) {
            Expand(store, layout, static_cast<std::uint32_t>(next),
                   batches[(oldest + pending) % kInFlight], board, moves);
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
        if (store.CompleteAt(i)) {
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
