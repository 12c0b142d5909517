/*
 * Builds the editor's list of tools and the settings panel for the pieces on a square, both drawn
 * largely from the gadget table and narrowed to what is unlocked. LinesAt is the heart of the
 * panel: it pairs each line's text with the step a tap takes. SettingsAt gives out the texts, and
 * StepSetting builds the same lines again and runs the one at the given position. Both must
 * therefore be called with the same draft and unlocks, or the position may mean another line.
 * Steps work on copies, which reach the board through SetBlock and SetPad.
 */
#include "editor/EditorPalette.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace glissade {

namespace {

using Unlocked = std::function<bool(PuzzleGadget)>;

// The ways a player's block may go, in the order a tap on its setting steps through them.
struct WaysChoice {
    std::uint8_t ways;
    const char* name;
    bool diagonal;  // needs the diagonal block
};
// At least one entry must not be diagonal, or the stepping loop in LinesAt would never end while
// the diagonal block is locked.
constexpr std::array<WaysChoice, 11> kWaysChoices = {{
    {ways::kStraight, "all four", false},
    {ways::kUp | ways::kDown, "up and down", false},
    {ways::kLeft | ways::kRight, "left and right", false},
    {ways::kUp, "up", false},
    {ways::kRight, "right", false},
    {ways::kDown, "down", false},
    {ways::kLeft, "left", false},
    {ways::kDiagonal, "the four slants", true},
    {ways::kUpRight | ways::kDownLeft, "up-right and down-left", true},
    {ways::kUpLeft | ways::kDownRight, "up-left and down-right", true},
    {ways::kStraight | ways::kDiagonal, "all eight", true},
}};

const char* HeadingName(int degrees) {
    static constexpr std::array<const char*, 8> names = {
        "right", "up-right", "up", "up-left", "left", "down-left", "down", "down-right"};
    // The double remainder brings negative angles into 0 to 359: -90 becomes 270, and 270 / 45 is
    // 6, "down". An angle between two eighths takes the lower one.
    const int eighth = ((degrees % 360 + 360) % 360) / 45;
    return names[static_cast<std::size_t>(eighth)];
}

std::string TurnName(int degrees) {
    if (degrees == 0)
        return "never";
    const char* sense = degrees > 0 ? "left" : "right";
    const int amount = std::abs(degrees);
    // A half turn ends the same either way, so 180 and -180 both read "about" and no side is
    // named.
    if (amount == 180)
        return "about";
    return std::string(amount == 45 ? "an eighth " : "a quarter ") + sense;
}

// Steps `value` to the one after it in `choices` (the first after the last, or after a
// value that is none of them).
template <class T, std::size_t N>
T Next(const std::array<T, N>& choices, T value) {
    const auto at = std::find(choices.begin(), choices.end(), value);
    // The end is tested first, because std::next must not be called on it.
    if (at == choices.end() || std::next(at) == choices.end())
        return choices.front();
    return *std::next(at);
}

// A block's marks with a marking setting moved on to its next value: none first, then each
// value in its row's order, then none again.
std::uint8_t NextMark(const GadgetRow& row, std::uint8_t marks) {
    // The row's own flags are cleared and the rest kept, so moving one setting on leaves the other
    // marks of the block as they are.
    const auto others = static_cast<std::uint8_t>(marks & ~SettingFlags(row));
    const SettingValue* now = SettingValueOf(row, marks);
    // `take` means that the next usable value is the answer. With no value set it starts true and
    // the first is taken; otherwise it turns true just after the current one. For values with
    // flags 4 and 8, the marks go 0, 4, 8, 0.
    bool take = now == nullptr;
    for (const SettingValue& value : row.values) {
        if (value.flags == 0)
            continue;
        if (take)
            return static_cast<std::uint8_t>(others | value.flags);
        // Compared by address, so the loop must run over references: a copy of a value would never
        // match `now`.
        take = &value == now;
    }
    return others;
}

bool Has(const Unlocked& unlocked, PuzzleGadget gadget) {
    // An empty function counts as everything unlocked.
    return !unlocked || unlocked(gadget);
}

// A line of settings and what a tap on it does to the square's pieces.
struct Line {
    DraftSetting shown;
    // Given both pieces, but changes only the one its line is about. Null for a line that only
    // informs.
    std::function<void(DraftBlock&, DraftPad&)> step;
};

// The order of the lines is what StepSetting's `setting` counts by, so a line added or left out
// here moves the ones after it.
std::vector<Line> LinesAt(const EditorDraft& draft, int index, const Unlocked& unlocked) {
    std::vector<Line> lines;
    const DraftSquare& square = draft.At(index);
    if (const auto& block = square.block) {
        if (block->bot) {
            // Quarter steps keep a slanted heading slanted: 45 goes to 135, 225, 315 and back to
            // 45.
            lines.push_back({{"Heading", HeadingName(block->heading)},
                             [](DraftBlock& b, auto&) { b.heading = (b.heading + 90) % 360; }});
            static constexpr std::array<int, 4> kTurns = {90, -90, 180, 0};
            lines.push_back({{"Turns when blocked", TurnName(block->turn)},
                             [](DraftBlock& b, auto&) { b.turn = Next(kTurns, b.turn); }});
        } else {
            const bool diagonals = Has(unlocked, PuzzleGadget::BlockDiagonal);
            // The directions must match an entry exactly; any other mix of bits reads "as drawn",
            // and the first tap on it goes to "all four".
            const auto shown =
                std::find_if(kWaysChoices.begin(), kWaysChoices.end(),
                             [&](const WaysChoice& c) { return c.ways == block->directions; });
            lines.push_back({{"Moves", shown != kWaysChoices.end() ? shown->name : "as drawn"},
                             [diagonals](DraftBlock& b, auto&) {
                                 auto at = std::find_if(
                                     kWaysChoices.begin(), kWaysChoices.end(),
                                     [&](const WaysChoice& c) { return c.ways == b.directions; });
                                 // Moves on at least once, then past slanted choices while they
                                 // are locked: from "left" it skips the last four entries and
                                 // comes round to "all four".
                                 do {
                                     at = at == kWaysChoices.end() ||
                                                  std::next(at) == kWaysChoices.end()
                                              ? kWaysChoices.begin()
                                              : std::next(at);
                                 } while (at->diagonal && !diagonals);
                                 b.directions = at->ways;
                             }});
            // A block that already has a limit shows the line even while the gadget is locked, so
            // that the limit can still be changed.
            if (Has(unlocked, PuzzleGadget::BlockLimited) || block->count > 0) {
                // Taps count from 0 up to 9 and then back to 0, which is no limit.
                lines.push_back(
                    {{"Moves it may make",
                      block->count == 0 ? std::string("no limit") : std::to_string(block->count)},
                     [](DraftBlock& b, auto&) { b.count = b.count >= 9 ? 0 : b.count + 1; }});
            }
        }
        // The settings that mark a block, as the gadget table's rows give them: each steps
        // from none through its values and back.
        for (const GadgetRow& row : kGadgetTable) {
            const SettingValue* value =
                MarksBlocks(row) ? SettingValueOf(row, block->marks) : nullptr;
            // A locked setting is still listed when the block already carries its mark. A bot gets
            // only the rows meant for bots, the same rule by which Plain strips its marks.
            if (!MarksBlocks(row) || (block->bot && !row.onBots) ||
                (!Has(unlocked, row.gadget) && !value))
                continue;
            // The step keeps a reference to `row`, which is an element of the table and not a loop
            // copy, so it still holds after the loop has ended.
            lines.push_back(
                {{std::string(row.panelLine), std::string(value ? value->shown : row.panelNone)},
                 [&row](DraftBlock& b, auto&) { b.marks = NextMark(row, b.marks); }});
        }
    }
    if (const auto& pad = square.pad) {
        if (pad->kind == model::PadKind::Rotate) {
            static constexpr std::array<int, 4> kAmounts = {45, 90, 135, 180};
            const int amount = std::abs(pad->rotateAmount);
            lines.push_back(
                {{"Turns by", std::to_string(amount) + " degrees"}, [](auto&, DraftPad& p) {
                     // The sign holds the sense and is put back after the size is stepped: -135
                     // becomes -180, and -180 becomes -45.
                     const int sense = p.rotateAmount < 0 ? -1 : 1;
                     p.rotateAmount = sense * Next(kAmounts, std::abs(p.rotateAmount));
                 }});
            lines.push_back({{"Turns", pad->rotateAmount > 0 ? "anticlockwise" : "clockwise"},
                             [](auto&, DraftPad& p) { p.rotateAmount = -p.rotateAmount; }});
            // With only one of the two kinds unlocked there is nothing to switch to, so the line
            // is shown but its step leaves the pad unchanged.
            const bool both = Has(unlocked, PuzzleGadget::FloorRotateStopping) &&
                              Has(unlocked, PuzzleGadget::FloorRotateNonStopping);
            lines.push_back(
                {{"Stops blocks", pad->stopping ? "yes" : "no", both}, [both](auto&, DraftPad& p) {
                     if (both)
                         p.stopping = !p.stopping;
                 }});
        } else if (IsPaired(pad->kind)) {
            std::string partner = "none yet: place another";
            if (pad->partner >= 0) {
                // Columns and rows are counted from 1 for the player: on a board 7 wide, square 17
                // reads column 4, row 3.
                partner = "at column " + std::to_string(draft.ColumnOf(pad->partner) + 1) +
                          ", row " + std::to_string(draft.RowOf(pad->partner) + 1);
            }
            lines.push_back({{"Partner", partner, false}, nullptr});
        }
    }
    return lines;
}

std::string PadName(model::PadKind kind, bool stopping) {
    if (kind == model::PadKind::Target)
        return "Target";
    for (const GadgetRow& row : kGadgetTable) {
        // A row that does not fix `stopping` fits either value; one that does must agree, which
        // tells the stopping and the non-stopping rotation pads apart.
        if (row.pad == kind && (!row.stopping || *row.stopping == stopping))
            return std::string(row.title);
    }
    return "Pad";
}

}  // namespace

std::vector<EditorTool> EditorPalette(const Unlocked& unlocked) {
    std::vector<EditorTool> tools;
    tools.push_back({ToolKind::Wall, "Wall", {}, {}, {}});
    tools.push_back({ToolKind::Floor, "Floor", {}, {}, {}});
    tools.push_back({ToolKind::Erase, "Erase", {}, {}, {}});
    tools.push_back({ToolKind::Block, "Block", {}, {}, {}});
    tools.push_back({ToolKind::Pad, "Target", {}, {}, {model::PadKind::Target}});
    for (const GadgetRow& row : kGadgetTable) {
        if (row.pad == kFinalePad || !Has(unlocked, row.gadget))
            continue;
        EditorTool tool;
        tool.gadget = row.gadget;
        tool.caption = std::string(row.title);
        switch (row.place) {
            case GadgetPlace::Pad:
                tool.kind = ToolKind::Pad;
                tool.pad.kind = row.pad;
                // Matters only for rotation pads: PlacePad puts the default back for the other
                // kinds.
                tool.pad.stopping = row.stopping.value_or(false);
                break;
            case GadgetPlace::Block:
                tool.kind = ToolKind::Block;
                tool.block.bot = (row.blockFlags & model::BlockState::Bot) != 0;
                break;
            case GadgetPlace::BlockSetting:
                tool.kind = ToolKind::Block;
                // The order of the tests decides the tool: a limited block starts with three
                // moves, a marked one with its row's first value, and whatever is left is taken to
                // be the diagonal block.
                if (row.blockFlags & model::BlockState::Limited)
                    tool.block.count = 3;
                else if (MarksBlocks(row))
                    tool.block.marks = row.values[0].flags;  // its first value
                else
                    tool.block.directions = ways::kDiagonal;  // the diagonal block's arrows
                break;
        }
        tools.push_back(tool);
        // Reached only when the switch itself is unlocked, so the wire tool comes and goes with it
        // and stands right after it.
        if (row.gadget == PuzzleGadget::FloorSwitch)
            tools.push_back({ToolKind::Wire, "Wire", row.gadget, {}, {}});
    }
    return tools;
}

std::vector<DraftSetting> SettingsAt(const EditorDraft& draft, int square,
                                     const Unlocked& unlocked) {
    std::vector<DraftSetting> shown;
    // For a square past the end the column is still in range and the row gives it away: on a 7 by
    // 7 board, square 49 is column 0 of row 7.
    if (!draft.Contains(draft.ColumnOf(square), draft.RowOf(square)) || square < 0)
        return shown;
    for (Line& line : LinesAt(draft, square, unlocked))
        shown.push_back(std::move(line.shown));
    return shown;
}

bool StepSetting(EditorDraft& draft, int square, int setting, const Unlocked& unlocked) {
    if (square < 0 || square >= draft.SquareCount())
        return false;
    std::vector<Line> lines = LinesAt(draft, square, unlocked);
    // Lines without a step, such as a pad's partner, end here with nothing changed.
    if (setting < 0 || setting >= static_cast<int>(lines.size()) || !lines[setting].step)
        return false;
    const DraftSquare& at = draft.At(square);
    // A step takes both pieces, so a missing one is filled in with defaults; the checks below keep
    // that filler off the board.
    DraftBlock block = at.block.value_or(DraftBlock{});
    DraftPad pad = at.pad.value_or(DraftPad{});
    lines[static_cast<std::size_t>(setting)].step(block, pad);
    bool changed = false;
    if (at.block)
        changed |= draft.SetBlock(square, block);
    if (draft.At(square).pad)
        changed |= draft.SetPad(square, pad);
    // False when the step left everything as it was, since SetBlock and SetPad compare before they
    // write.
    return changed;
}

std::string PieceName(const EditorDraft& draft, int square) {
    if (square < 0 || square >= draft.SquareCount())
        return "";
    const DraftSquare& at = draft.At(square);
    std::string name;
    if (at.block) {
        const DraftBlock& b = *at.block;
        name = b.bot ? "Bot" : b.count ? "Counting block" : "Block";
        // The first row in table order whose mark the block carries names it, in place of "Block"
        // or "Counting block". A bot stays "Bot" whatever its marks.
        for (const GadgetRow& row : kGadgetTable) {
            if (!b.bot && MarksBlocks(row) && SettingValueOf(row, b.marks)) {
                name = row.title;
                break;
            }
        }
    }
    if (at.pad) {
        const std::string pad = PadName(at.pad->kind, at.pad->stopping);
        name = name.empty() ? pad : name + " on a " + pad;
    }
    // The ground is named only when no piece stands on it; a block over a pad reads like "Block on
    // a Target".
    if (name.empty())
        name = at.ground == Ground::Wall    ? "Wall"
               : at.ground == Ground::Floor ? "Floor"
                                            : "Outside";
    return name;
}

}  // namespace glissade
