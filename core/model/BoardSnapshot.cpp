/*
 * Turns a board into plain lists of blocks, bots, trails and pads, and words the differences
 * between two such lists. Snapshot reads the board through the layout and ends by calling Sort,
 * because Differences walks blocks and pads in step and relies on both sides being in square
 * order. Things that share a square are compared value by value; things found on one side alone
 * get a line of their own. Bots keep the order they were gathered in, since that order is itself
 * compared.
 */
#include "core/model/BoardSnapshot.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "core/model/BoardRules.h"
#include "core/model/GadgetTable.h"

namespace glissade::model {

namespace {

// The sentences below need no more of a formatting library than this: each "{}" of the
// pattern in turn is replaced by the next argument, a text or a number.
void Append(std::string& out, std::string_view text) {
    out += text;
}
// Small integer types and bool come out as numbers: a std::uint8_t of 3 is written "3", not as a
// character.
template <class T>
requires std::is_arithmetic_v<T>
void Append(std::string& out, T number) {
    out += std::to_string(number);
}
// The pattern needs at least one "{}" per argument, as each step cuts the view just past the one
// it found. Inserted text goes straight to the output and is not searched again, so an argument
// may itself contain "{}".
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::string out;
    auto next = [&](const auto& arg) {
        const std::size_t at = pattern.find("{}");
        out += pattern.substr(0, at);
        Append(out, arg);
        pattern.remove_prefix(at + 2);
    };
    (next(args), ...);
    out += pattern;
    return out;
}

template <class T>
bool ByRowThenColumn(const T& a, const T& b) {
    return std::tie(a.row, a.column) < std::tie(b.row, b.column);
}

std::string Directions(int mask) {
    // Bots carry -1 here; the test comes before the loop because -1 has every bit set and would
    // otherwise list all the directions.
    if (mask < 0)
        return "none of its own";
    std::string text;
    // Bit d stands for direction d: a mask of 5 has bits 0 and 2 and gives "right up".
    for (int d = 0; d < kDirections; ++d) {
        if ((mask >> d) & 1)
            text += Format("{}{}", text.empty() ? "" : " ", DirectionName(d));
    }
    return text.empty() ? "no direction" : text;
}

// A block setting's value as a level file writes it, "none" for a block without it.
std::string SettingText(const GadgetRow& row, std::uint8_t marks) {
    // A block without the painter flag reads "none" rather than "false", since a setting whose
    // flags are all clear yields no value.
    const SettingValue* value = SettingValueOf(row, marks);
    return value ? std::string(value->text) : "none";
}

std::string Count(int c) {
    return c < 0 ? "no count" : std::to_string(c);
}

// Join pairs blocks of the same square, so a's position names both. Values are compared as their
// wording, and a rotation of 2 eighths is told as 90 degrees.
void CompareBlock(const SnapshotBlock& a, const SnapshotBlock& b, std::vector<std::string>& out) {
    const std::string at = Format("block at ({}, {})", a.column, a.row);
    auto differ = [&](std::string_view what, const std::string& physics, const std::string& model) {
        if (physics != model)
            out.push_back(
                Format("{}: {} {} in the physics, {} in the model", at, what, physics, model));
    };
    differ("kind", a.bot ? "bot" : "draggable", b.bot ? "bot" : "draggable");
    differ("rotation", std::to_string(a.rotation * 45), std::to_string(b.rotation * 45));
    differ("count", Count(a.count), Count(b.count));
    differ("directions", Directions(a.allow), Directions(b.allow));
    for (const GadgetRow& row : kGadgetTable) {
        // Rows without a value list, such as count and allow, are skipped; those two have been
        // compared above.
        if (MarksBlocks(row))
            differ(row.word, SettingText(row, a.marks), SettingText(row, b.marks));
    }
}

// Walks two lists sorted by square together.
template <class T, class Both, class One>
void Join(const std::vector<T>& a, const std::vector<T>& b, Both both, One one) {
    // Both lists must already be in ByRowThenColumn order. With a on columns 1 and 2 of a row and
    // b on columns 2 and 3, the calls are one for column 1, both for column 2, one for column 3.
    // Two entries of a on one square against a single one of b give a pair and then a lone entry.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        // The end of b is tested first, so b[j] is read only while it exists. The last branch is
        // reached when neither element sorts before the other, which means the same square.
        if (j == b.size() || (i < a.size() && ByRowThenColumn(a[i], b[j]))) {
            one(a[i++], "the physics");
        } else if (i == a.size() || ByRowThenColumn(b[j], a[i])) {
            one(b[j++], "the model");
        } else {
            both(a[i++], b[j++]);
        }
    }
}

}  // namespace

const char* DirectionName(int direction) {
    static constexpr const char* kNames[kDirections] = {"right", "up-right",  "up",   "up-left",
                                                        "left",  "down-left", "down", "down-right"};
    // The mask wraps any integer into the eight names: 8 gives "right" and -1 gives "down-right".
    return kNames[direction & 7];
}

void Sort(BoardSnapshot& s) {
    std::sort(s.blocks.begin(), s.blocks.end(), ByRowThenColumn<SnapshotBlock>);
    std::sort(s.pads.begin(), s.pads.end(), ByRowThenColumn<SnapshotPad>);
    // The pairs hold column first, so their own ordering would sort by column; comparing second
    // before first puts the row in front.
    std::sort(s.trails.begin(), s.trails.end(), [](auto a, auto b) {
        return std::tie(a.second, a.first) < std::tie(b.second, b.first);
    });
}

BoardSnapshot Snapshot(const Layout& layout, const Board& board) {
    BoardSnapshot s;
    for (int i = 0; i < board.blockCount; ++i) {
        const BlockState& b = board.blocks[static_cast<std::size_t>(i)];
        SnapshotBlock block;
        block.column = layout.Column(b.square);
        block.row = layout.Row(b.square);
        block.bot = b.Has(BlockState::Bot);
        block.rotation = b.rotation;
        // The count is read only under the Limited flag; -1 keeps an unlimited block distinct from
        // one with 0 moves left.
        block.count = b.Has(BlockState::Limited) ? b.count : -1;
        block.allow = block.bot ? -1 : b.allow;
        // Gathers just the flags that marking settings can give. Bot and Limited are left out, as
        // they already show in the bot and count fields.
        for (const GadgetRow& row : kGadgetTable)
            block.marks = static_cast<std::uint8_t>(block.marks | (b.flags & SettingFlags(row)));
        s.blocks.push_back(block);
        // Bots are listed in the order of their block slots, and Sort leaves this list alone.
        if (block.bot)
            s.bots.push_back({block.column, block.row, b.heading});
    }
    for (int square = 0; square < layout.width * layout.height; ++square) {
        if (board.Painted(square))
            s.trails.emplace_back(layout.Column(square), layout.Row(square));
    }
    for (const Pad& pad : layout.pads) {
        SnapshotPad p;
        p.column = layout.Column(pad.square);
        p.row = layout.Row(pad.square);
        p.kind = pad.kind;
        p.switchedOn = PadSwitchedOn(board, pad);
        // The kind is tested before the shift, so switchIndex is used for switches alone; other
        // pads stay unpressed.
        p.pressed = pad.kind == PadKind::Switch && ((board.pressed >> pad.switchIndex) & 1u) != 0;
        p.lit = pad.kind == PadKind::Target && TargetLit(board, pad);
        s.pads.push_back(p);
    }
    s.moveCount = board.moveCount;
    s.complete = board.IsComplete();
    // Join needs this order before the snapshot can be compared.
    Sort(s);
    return s;
}

std::vector<std::string> Differences(const BoardSnapshot& physics, const BoardSnapshot& model) {
    std::vector<std::string> out;
    Join(
        physics.blocks, model.blocks,
        [&](const SnapshotBlock& a, const SnapshotBlock& b) { CompareBlock(a, b, out); },
        [&](const SnapshotBlock& b, const char* only) {
            out.push_back(Format("a {} on ({}, {}) in {} only", b.bot ? "bot" : "block", b.column,
                                 b.row, only));
        });
    // The lists are compared whole, so the same bots in another order count as a difference, told
    // in one line with both lists.
    if (physics.bots != model.bots) {
        auto list = [](const std::vector<SnapshotBot>& bots) {
            std::string text;
            for (const SnapshotBot& b : bots)
                text += Format("{}({}, {}) heading {}", text.empty() ? "" : ", ", b.column, b.row,
                               b.heading * 45);
            return text.empty() ? std::string("none") : text;
        };
        out.push_back(Format("bots in their order: {} in the physics, {} in the model",
                             list(physics.bots), list(model.bots)));
    }
    // Each side's trails are looked up in the other's, one pass per direction, so a square painted
    // on one side alone is reported once.
    for (const auto& [column, row] : physics.trails) {
        if (std::find(model.trails.begin(), model.trails.end(), std::pair{column, row}) ==
            model.trails.end())
            out.push_back(Format("a trail on ({}, {}) in the physics only", column, row));
    }
    for (const auto& [column, row] : model.trails) {
        if (std::find(physics.trails.begin(), physics.trails.end(), std::pair{column, row}) ==
            physics.trails.end())
            out.push_back(Format("a trail on ({}, {}) in the model only", column, row));
    }
    Join(
        physics.pads, model.pads,
        [&](const SnapshotPad& a, const SnapshotPad& b) {
            // Named by the physics' kind, also when the model has another kind on the square; the
            // state checks below run in that case too.
            const std::string at = Format("{} at ({}, {})", NameOf(a.kind), a.column, a.row);
            if (a.kind != b.kind)
                out.push_back(Format("pad at ({}, {}): a {} in the physics, a {} in the model",
                                     a.column, a.row, NameOf(a.kind), NameOf(b.kind)));
            auto onOff = [](bool on) { return on ? "on" : "off"; };
            if (a.switchedOn != b.switchedOn)
                out.push_back(Format("{}: switched {} in the physics, {} in the model", at,
                                     onOff(a.switchedOn), onOff(b.switchedOn)));
            if (a.pressed != b.pressed)
                out.push_back(Format("{}: {} in the physics, {} in the model", at,
                                     a.pressed ? "pressed" : "released",
                                     b.pressed ? "pressed" : "released"));
            if (a.lit != b.lit)
                out.push_back(Format("{}: {} in the physics, {} in the model", at,
                                     a.lit ? "covered" : "not covered",
                                     b.lit ? "covered" : "not covered"));
        },
        [&](const SnapshotPad& p, const char* only) {
            out.push_back(
                Format("a {} on ({}, {}) in {} only", NameOf(p.kind), p.column, p.row, only));
        });
    if (physics.moveCount != model.moveCount)
        out.push_back(Format("move count: {} in the physics, {} in the model", physics.moveCount,
                             model.moveCount));
    if (physics.complete != model.complete)
        out.push_back(Format("the level is {} in the physics, {} in the model",
                             physics.complete ? "complete" : "not complete",
                             model.complete ? "complete" : "not complete"));
    return out;
}

}  // namespace glissade::model
