#include "core/model/BoardRules.h"

#include "core/model/GridRules.h"

namespace glissade::model {

namespace {

// A block sent through more vortices than this in one move goes round them for ever.
constexpr int kMostPassages = 64;

// One turn on a board: the mover's slide with everything the pads on its way do, then the
// bots' round. Works on the board in place.
class Turn {
  public:
    Turn(const Layout& layout, Board& board) : layout_(layout), board_(board) {}

    // Moves block `i` along map direction `d` until it comes to rest (possibly sent on by
    // vortices) or is destroyed. Gives whether the bots take their round after it, as a
    // player's move tells the turn manager.
    bool MoveBlock(int i, int d);
    // The bots' round; `fresh` starts it from the first bot.
    void RunRound(bool fresh);

    bool endless = false;
    bool overflow = false;
    bool quintor = false;  // a block touched the final piece
    bool achieved = false;

  private:
    BlockState& BlockAt(int i) { return board_.blocks[static_cast<std::size_t>(i)]; }
    const Pad& PadAt(int p) const { return layout_.pads[static_cast<std::size_t>(p)]; }
    int PadIndexOn(int square) const { return layout_.padAt[static_cast<std::size_t>(square)]; }
    bool Solid(int square) const {
        return layout_.wall[static_cast<std::size_t>(square)] != 0 || board_.BlockOn(square) >= 0;
    }
    bool Catches(int square) const {
        const Pad* pad = layout_.PadOn(square);
        return pad && pad->Catches();
    }
    bool IsVortex(int square) const {
        const Pad* pad = layout_.PadOn(square);
        return pad && pad->kind == PadKind::Vortex;
    }
    void Press(const Pad& pad) {
        board_.pressed |= 1u << pad.switchIndex;
        board_.switchedOn |= pad.circuit;
    }
    // A block leaves the square it rested on: a switch it held down lets go, unless a
    // painted trail holds it down.
    void Leave(int square) {
        const Pad* pad = layout_.PadOn(square);
        if (!pad || pad->kind != PadKind::Switch || board_.Painted(square))
            return;
        const std::uint32_t bit = 1u << pad->switchIndex;
        if (board_.pressed & bit) {
            board_.pressed &= ~bit;
            board_.switchedOn &= ~pad->circuit;
        }
    }
    // A painter leaves a trail on a square: it covers a target there and holds a switch down.
    void Paint(int square) {
        if (IsVortex(square))
            return;
        board_.trails[static_cast<std::size_t>(square >> 6)] |= std::uint64_t{1} << (square & 63);
        if (const Pad* pad = layout_.PadOn(square); pad && pad->kind == PadKind::Switch)
            Press(*pad);
    }
    void Remove(int i);
    void Clone(int i, int square);
    void Merge(int i, int into, int square, int start, bool moved);
    void PerformBotMove(int i);
    bool Zapped(int i, int square, int from, bool first);
    bool ZappedBy(const Pad& pad, int i, int from, bool first);

    const Layout& layout_;
    Board& board_;
};

void Turn::Remove(int i) {
    for (int k = i; k + 1 < board_.blockCount; ++k)
        board_.blocks[static_cast<std::size_t>(k)] = board_.blocks[static_cast<std::size_t>(k + 1)];
    --board_.blockCount;
    board_.blocks[board_.blockCount] = BlockState{};
}

void Turn::Clone(int i, int square) {
    if (board_.blockCount >= kMaxBlocks) {
        overflow = true;
        return;
    }
    BlockState copy = BlockAt(i);
    copy.square = static_cast<std::uint16_t>(square);
    // A copied bot joins the bots' order once the round after this move is over.
    copy.place = BlockState::kNoPlace;
    board_.blocks[board_.blockCount++] = copy;
}

void Turn::Merge(int i, int into, int square, int start, bool moved) {
    const BlockState mover = BlockAt(i);
    BlockState& hit = BlockAt(into);
    hit.allow = MergedAllow(hit.allow, hit.rotation, mover.allow, mover.rotation);
    hit.flags &= static_cast<std::uint8_t>(~(BlockState::Positive | BlockState::Negative));
    if (!moved)
        Leave(start);  // it glides off the square it rested on
    Remove(i);
    if (mover.Has(BlockState::Painter))
        Paint(square);
}

bool Turn::Zapped(int i, int square, int from, bool first) {
    const int p = PadIndexOn(square);
    return p >= 0 && ZappedBy(PadAt(p), i, from, first);
}

bool Turn::ZappedBy(const Pad& pad, int i, int from, bool first) {
    if (pad.kind == PadKind::Quintor)
        quintor = true;
    if (pad.kind != PadKind::Zapper)
        return false;
    if (first)
        Leave(from);
    Remove(i);
    return true;
}

bool Turn::MoveBlock(int i, int d) {
    const int start = BlockAt(i).square;
    const int step = layout_.step[static_cast<std::size_t>(d)];
    int passages = 0;
    bool skipCount = false;  // a vortex took the block in: that stop is not a move of its own
    int pos = start;
    for (;;) {
        // One slide, from `pos` until the block rests.
        const bool painter = BlockAt(i).Has(BlockState::Painter);
        bool first = true;
        int claim = -1;  // the pad on the last square entered that finishes the slide
        int mergeInto = -1;
        for (;;) {
            const int next = pos + step;
            // A diagonal step passes between two squares and needs both free.
            const int side = pos + kColumnStep[d];
            const int other = pos + kRowStep[d] * layout_.width;
            if (IsDiagonal(d) && (Solid(side) || Solid(other)))
                break;
            if (Solid(next)) {
                const int hit = board_.BlockOn(next);
                const BlockState& self = BlockAt(i);
                // Head-on into a block of the other polarity, unless a stop pad holds it.
                if (hit >= 0 && self.Mergeable() && BlockAt(hit).Mergeable() &&
                    (self.flags & (BlockState::Positive | BlockState::Negative)) !=
                        (BlockAt(hit).flags & (BlockState::Positive | BlockState::Negative)) &&
                    !(pos != start && Catches(pos))) {
                    mergeInto = hit;
                }
                break;
            }
            // Passing between them, it touches what lies on them. A step that cannot be
            // taken only bumps: the block comes to rest against the corner and touches
            // nothing beside it.
            if (IsDiagonal(d) && (Zapped(i, side, pos, first) || Zapped(i, other, pos, first)))
                return true;
            const int from = pos;
            pos = next;
            BlockAt(i).square = static_cast<std::uint16_t>(pos);
            claim = -1;
            bool caught = false;
            const int p = PadIndexOn(pos);
            if (p >= 0) {
                const Pad& pad = PadAt(p);
                if (ZappedBy(pad, i, from, first))
                    return true;
                switch (pad.kind) {
                    case PadKind::Rotate:
                        claim = p;
                        caught = pad.stopping;
                        break;
                    case PadKind::Switch:
                        claim = p;
                        break;
                    case PadKind::Stop:
                        caught = true;
                        break;
                    case PadKind::Vortex:
                    case PadKind::Cloner: {
                        caught = true;
                        // The pad takes the block in as it starts to cross onto it, while
                        // the block still stands on the square it leaves: a block leaving
                        // the pair's own square finds the pair taken, and only stops here.
                        const Pad& paired = PadAt(pad.pair);
                        if (PadSwitchedOn(board_, paired) && paired.square != from &&
                            board_.BlockOn(paired.square) < 0) {
                            claim = p;
                            if (pad.kind == PadKind::Vortex && PadSwitchedOn(board_, pad))
                                skipCount = true;
                        }
                        break;
                    }
                    default:
                        break;
                }
            }
            // The square it left: a switch lets go once the block is off it, and a painter
            // paints it once it is wholly past.
            if (first)
                Leave(from);
            if (painter)
                Paint(from);
            first = false;
            if (caught)
                break;
        }

        // At rest on `pos`.
        const bool moved = pos != start;
        BlockState& block = BlockAt(i);
        if (moved && block.Has(BlockState::Limited) && block.count > 0) {
            if (skipCount)
                skipCount = false;
            else
                --block.count;
        }
        if (mergeInto >= 0) {
            Merge(i, mergeInto, pos, start, moved);
            return true;
        }
        if (!moved || claim < 0)
            return moved;
        const Pad& pad = PadAt(claim);
        switch (pad.kind) {
            case PadKind::Rotate:
                if (PadSwitchedOn(board_, pad))
                    block.rotation = static_cast<std::uint8_t>(Wrap(block.rotation + pad.rotate));
                return true;
            case PadKind::Switch:
                Press(pad);
                return true;
            case PadKind::Vortex: {
                const Pad& paired = PadAt(pad.pair);
                if (!PadSwitchedOn(board_, pad) || !PadSwitchedOn(board_, paired) ||
                    board_.BlockOn(paired.square) >= 0) {
                    return true;
                }
                if (++passages > kMostPassages) {
                    endless = true;
                    return true;
                }
                // Out of the other vortex, sliding on the same way: the same move.
                pos = paired.square;
                block.square = static_cast<std::uint16_t>(pos);
                continue;
            }
            case PadKind::Cloner: {
                const Pad& paired = PadAt(pad.pair);
                if (board_.BlockOn(paired.square) < 0)
                    Clone(i, paired.square);
                return true;
            }
            default:
                return true;
        }
    }
}

void Turn::PerformBotMove(int i) {
    BlockState& bot = BlockAt(i);
    const int square = bot.square;
    const int heading = BotHeading(bot.heading, bot.turn, bot.rotation, [&](int d) {
        return !Solid(square + layout_.step[static_cast<std::size_t>(d)]);
    });
    if (heading < 0)
        return;
    bot.heading = static_cast<std::uint8_t>(heading);
    MoveBlock(i, Wrap(heading + bot.rotation));
}

void Turn::RunRound(bool fresh) {
    if (!layout_.hasBots)
        return;
    if (fresh)
        board_.roundIndex = 0;
    // The bots in the order as it was last made, then the bot manager's own entry, which
    // makes the order anew. A bot gone since (zapped) lets the next one move.
    const int entries = board_.placesInOrder + 1;
    for (;;) {
        if (board_.roundIndex > entries - 1)
            return;
        const int k = board_.roundIndex++;
        if (k < board_.placesInOrder) {
            for (int i = 0; i < board_.blockCount; ++i) {
                const BlockState& b = BlockAt(i);
                if (b.Has(BlockState::Bot) && b.place == k) {
                    PerformBotMove(i);
                    break;
                }
            }
            if (endless || overflow)
                return;
            if (quintor || GoalAchieved(layout_, board_)) {
                achieved = true;
                return;
            }
            continue;
        }
        int place = 0;
        for (int i = 0; i < board_.blockCount; ++i) {
            BlockState& b = BlockAt(i);
            if (b.Has(BlockState::Bot))
                b.place = static_cast<std::uint16_t>(place++);
        }
        board_.placesInOrder = static_cast<std::uint8_t>(place);
        return;
    }
}

}  // namespace

bool PadSwitchedOn(const Board& board, const Pad& pad) {
    return pad.switchable < 0 || ((board.switchedOn >> pad.switchable) & 1u) != 0;
}

bool TargetLit(const Board& board, const Pad& target) {
    return PadSwitchedOn(board, target) &&
           (board.BlockOn(target.square) >= 0 || board.Painted(target.square));
}

bool GoalAchieved(const Layout& layout, const Board& board) {
    if (layout.targets.empty())
        return false;
    for (int t : layout.targets) {
        if (!TargetLit(board, layout.pads[static_cast<std::size_t>(t)]))
            return false;
    }
    return true;
}

MoveRefusal CheckMove(const Board& board, Move move, int* mapDirection) {
    if (board.IsComplete())
        return MoveRefusal::LevelComplete;
    if (move.block >= board.blockCount)
        return MoveRefusal::NotPlayerBlock;
    const BlockState& block = board.blocks[move.block];
    if (block.Has(BlockState::Bot))
        return MoveRefusal::BotBlock;
    // The flick is snapped in the block's own frame.
    const int chosen = SnapDirection(block.allow, Wrap(move.direction - block.rotation));
    if (chosen < 0)
        return MoveRefusal::NoAllowedDirection;
    if (block.Has(BlockState::Limited) && block.count == 0)
        return MoveRefusal::NoMovesLeft;
    if (mapDirection)
        *mapDirection = Wrap(chosen + block.rotation);
    return MoveRefusal::None;
}

int LegalMoves(const Board& board, MoveList& moves) {
    int n = 0;
    if (board.IsComplete())
        return 0;
    for (int i = 0; i < board.blockCount; ++i) {
        const BlockState& block = board.blocks[static_cast<std::size_t>(i)];
        if (block.Has(BlockState::Bot) || (block.Has(BlockState::Limited) && block.count == 0))
            continue;
        for (int d = 0; d < kDirections; ++d) {
            if ((block.allow >> d) & 1u) {
                moves[static_cast<std::size_t>(n++)] = {
                    static_cast<std::uint8_t>(i),
                    static_cast<std::uint8_t>(Wrap(d + block.rotation)), false};
            }
        }
    }
    return n;
}

MoveOutcome Apply(const Layout& layout, Board& board, Move move) {
    int direction = move.direction & 7;
    if (!move.direct) {
        const MoveRefusal refusal = CheckMove(board, move, &direction);
        if (refusal != MoveRefusal::None)
            return {MoveResult::Refused, refusal};
    } else if (move.block >= board.blockCount) {
        return {MoveResult::Refused, MoveRefusal::NotPlayerBlock};
    }
    Turn turn(layout, board);
    const bool isBot = board.blocks[move.block].Has(BlockState::Bot);
    const bool triggerBots = turn.MoveBlock(move.block, direction);
    if (turn.endless)
        return {MoveResult::Endless, MoveRefusal::None};
    if (turn.overflow)
        return {MoveResult::Overflow, MoveRefusal::None};
    bool achieved = turn.quintor || GoalAchieved(layout, board);
    if (!achieved) {
        // A bot's move carries on the round where it stands; a player's move that went
        // somewhere starts one.
        if (isBot)
            turn.RunRound(false);
        else if (triggerBots)
            turn.RunRound(true);
        if (turn.endless)
            return {MoveResult::Endless, MoveRefusal::None};
        if (turn.overflow)
            return {MoveResult::Overflow, MoveRefusal::None};
        achieved = turn.achieved;
    }
    ++board.moveCount;
    if (achieved)
        board.flags |= Board::Complete;
    MoveOutcome outcome;
    outcome.moved = isBot || triggerBots || achieved;
    return outcome;
}

Board Next(const Layout& layout, const Board& board, Move move, MoveOutcome* outcome) {
    Board next = board;
    const MoveOutcome result = Apply(layout, next, move);
    if (outcome)
        *outcome = result;
    return next;
}

void StartLevel(const Layout& layout, Board& board) {
    board.switchedOn = 0;
    board.pressed = 0;
    for (int s : layout.switches) {
        const Pad& pad = layout.pads[static_cast<std::size_t>(s)];
        if (board.BlockOn(pad.square) >= 0) {
            board.pressed |= 1u << pad.switchIndex;
            board.switchedOn |= pad.circuit;
        }
    }
}

}  // namespace glissade::model
