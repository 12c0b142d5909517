#pragma once

// Every gadget kind, one row each: the one place that says what a gadget is called in a
// level file, in the unlocks and in an editor's palette, and what the board model makes of
// it. The enums and name lists of the other layers derive from this table; the scene side
// of each kind (its template, its picture, how its state is read back from a scene) is
// registered by kind in content/GadgetScenes.cpp, and a test walks every row through every
// one of those mappings.
//
// This header holds plain data only (the standard library and the model's own kinds), so
// that the model, the unlocks and the content reader can all see it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Board.h"

namespace glissade {

// The gadget kinds, in unlock order: the order of the rows below, of the achievements and
// of the save game's unlocks.
enum class PuzzleGadget : std::int32_t {
    FloorRotateStopping = 0,
    BlockZapper = 1,
    BlockLimited = 2,
    FloorStop = 3,
    FloorRotateNonStopping = 4,
    FloorVortex = 5,
    BlockDiagonal = 6,
    FloorCloner = 7,
    BlockBot = 8,
    FloorSwitch = 9,
    BlockPainter = 10,
    BlockMergeable = 11,
    Quintor = 12,
};

// How a level file places a gadget.
enum class GadgetPlace : std::uint8_t {
    Pad,           // a legend entry's `pad = "<word>"`
    Block,         // a legend entry's `block = "<word>"`
    BlockSetting,  // the legend key `<word>` on a block
};

// A value a block setting may take in a level file, and the model's BlockState flags it
// gives the block. `text` is the value as the file writes it: "true" and "false" stand for
// TOML's booleans, anything else for a string.
struct SettingValue {
    std::string_view text;
    std::uint8_t flags = 0;
    std::uint8_t codeBit = 0;  // the value's bit in a level code's block byte; 0 for none
    std::string_view shown{};  // how an editor's settings panel shows the value
};

struct GadgetRow {
    PuzzleGadget gadget;
    std::string_view name;  // the unlock entry: the word in a level's `gadgets` and the saves
    GadgetPlace place;
    std::string_view word;  // the level file's word (see GadgetPlace)
    // The legend keys that belong to this kind alone (besides `word`).
    std::array<std::string_view, 3> options{};
    // Rotation pads come in two gadgets told apart by `stopping`; nothing for other kinds.
    std::optional<bool> stopping = std::nullopt;
    model::PadKind pad = model::PadKind::None;  // the model's pad kind; None for blocks
    std::uint8_t blockFlags = 0;  // the model's BlockState flags that mark it; 0 for pads
    // Pads: the kind's number in a level code (targets have 0). A number, once given, never
    // changes: codes already shared must read the same.
    std::uint8_t code = 0;
    // An editor's palette entry: the gadget's name for the player and one sentence of what
    // it does (the achievements' title and about, where they have one).
    std::string_view title;
    std::string_view about;
    // Whether a circuit's wire turns pads of this kind on and off.
    bool wired = false;
    // Whether a pad of this kind turns a block aside or carries it (or its copy) off the
    // line it came along.
    bool turnsAside = false;
    // Whether the gadget brings blocks onto the board besides the level's own: copies, or
    // the blocks of a trail.
    bool addsBlocks = false;
    // A block setting that marks the block with model flags: the values it takes (an
    // empty text ends the list), whether a bot may carry it as well as a block the player
    // flicks, and how a message names a block that carries it.
    std::array<SettingValue, 2> values{};
    bool onBots = false;
    std::string_view carrier{};
    // An editor's settings panel: the setting's line, and what it shows for a block
    // without the setting.
    std::string_view panelLine{};
    std::string_view panelNone{};
    // Pads: what messages call one of them and more than one ("vortex", "vortices").
    std::string_view one{};
    std::string_view plural{};
};

inline constexpr GadgetRow kGadgetTable[] = {
    {.gadget = PuzzleGadget::FloorRotateStopping,
     .name = "FloorRotateStopping",
     .place = GadgetPlace::Pad,
     .word = "rotate",
     .options = {"rotate", "stopping"},
     .stopping = true,
     .pad = model::PadKind::Rotate,
     .code = 3,
     .title = "Turning Stop Pad",
     .about = "Stops a block that slides onto it and turns it, arrows and all.",
     .wired = true,
     .turnsAside = true,
     .one = "rotation pad",
     .plural = "rotation pads"},
    {.gadget = PuzzleGadget::BlockZapper,
     .name = "BlockZapper",
     .place = GadgetPlace::Pad,
     .word = "zapper",
     .options = {"curtain"},
     .pad = model::PadKind::Zapper,
     .code = 2,
     .title = "Zapper",
     .about = "Takes any block that touches it: keep the blocks you need away.",
     .one = "zapper",
     .plural = "zappers"},
    {.gadget = PuzzleGadget::BlockLimited,
     .name = "BlockLimited",
     .place = GadgetPlace::BlockSetting,
     .word = "count",
     .blockFlags = model::BlockState::Limited,
     .title = "Counting Block",
     .about = "Moves only as many times as the number on it says."},
    {.gadget = PuzzleGadget::FloorStop,
     .name = "FloorStop",
     .place = GadgetPlace::Pad,
     .word = "stop",
     .pad = model::PadKind::Stop,
     .code = 1,
     .title = "Stop Pad",
     .about = "Stops a block that slides over it, like a wall you can stand on.",
     .one = "stop pad",
     .plural = "stop pads"},
    {.gadget = PuzzleGadget::FloorRotateNonStopping,
     .name = "FloorRotateNonStopping",
     .place = GadgetPlace::Pad,
     .word = "rotate",
     .options = {"rotate", "stopping"},
     .stopping = false,
     .pad = model::PadKind::Rotate,
     .code = 3,
     .title = "Turning Pad",
     .about = "Lets a sliding block pass, and turns only a block that stops on it.",
     .wired = true,
     .turnsAside = true,
     .one = "rotation pad",
     .plural = "rotation pads"},
    {.gadget = PuzzleGadget::FloorVortex,
     .name = "FloorVortex",
     .place = GadgetPlace::Pad,
     .word = "vortex",
     .options = {"pair"},
     .pad = model::PadKind::Vortex,
     .code = 5,
     .title = "Vortex",
     .about = "A block that slides in comes out of its partner, still sliding the same way.",
     .wired = true,
     .turnsAside = true,
     .one = "vortex",
     .plural = "vortices"},
    {.gadget = PuzzleGadget::BlockDiagonal,
     .name = "BlockDiagonal",
     .place = GadgetPlace::BlockSetting,
     .word = "allow",
     .title = "Diagonal Block",
     .about = "Slides along the slanted ways its arrows point."},
    {.gadget = PuzzleGadget::FloorCloner,
     .name = "FloorCloner",
     .place = GadgetPlace::Pad,
     .word = "cloner",
     .options = {"pair"},
     .pad = model::PadKind::Cloner,
     .code = 6,
     .title = "Cloner",
     .about = "Catches a block that slides onto it and makes a copy of it on its partner.",
     .turnsAside = true,
     .addsBlocks = true,
     .one = "cloner",
     .plural = "cloners"},
    {.gadget = PuzzleGadget::BlockBot,
     .name = "BlockBot",
     .place = GadgetPlace::Block,
     .word = "bot",
     .options = {"heading", "turn", "order"},
     .blockFlags = model::BlockState::Bot,
     .title = "Bot",
     .about = "Moves by itself after each of your moves, turning at obstacles."},
    {.gadget = PuzzleGadget::FloorSwitch,
     .name = "FloorSwitch",
     .place = GadgetPlace::Pad,
     .word = "switch",
     .pad = model::PadKind::Switch,
     .code = 4,
     .title = "Switch",
     .about = "A block resting on it powers the pads wired to it.",
     .one = "switch",
     .plural = "switches"},
    {.gadget = PuzzleGadget::BlockPainter,
     .name = "BlockPainter",
     .place = GadgetPlace::BlockSetting,
     .word = "painter",
     .blockFlags = model::BlockState::Painter,
     .title = "Painter",
     .about = "Leaves a trail that covers targets and holds switches down.",
     .addsBlocks = true,
     .values = {{{"true", model::BlockState::Painter, 2, "yes"}, {"false", 0, 0, "no"}}},
     .onBots = true,
     .carrier = "a painter block",
     .panelLine = "Paints a trail",
     .panelNone = "no"},
    {.gadget = PuzzleGadget::BlockMergeable,
     .name = "BlockMergeable",
     .place = GadgetPlace::BlockSetting,
     .word = "polarity",
     .blockFlags = model::BlockState::Positive | model::BlockState::Negative,
     .title = "Mergeable Block",
     .about = "A + block and a - block that meet become one, with both sets of arrows.",
     .values = {{{"+", model::BlockState::Positive, 4, "as +"},
                 {"-", model::BlockState::Negative, 8, "as -"}}},
     .carrier = "a block with a polarity",
     .panelLine = "Merges",
     .panelNone = "never"},
    {.gadget = PuzzleGadget::Quintor,
     .name = "Quintor",
     .place = GadgetPlace::Pad,
     .word = "quintor",
     .pad = model::PadKind::Quintor,
     .code = 7,
     .title = "Quintor",
     .about = "The final piece: any block that touches it ends the level.",
     .one = "quintor",
     .plural = "quintors"},
};

inline constexpr std::size_t kGadgetCount = std::size(kGadgetTable);

// The level file's word for the pad that is no gadget: the targets every level has.
inline constexpr std::string_view kTargetWord = "target";

// One past the largest pad kind a row names: the pad kinds a level file may name are
// Target up to this.
inline constexpr std::size_t kPadKindCount = [] {
    std::size_t count = static_cast<std::size_t>(model::PadKind::Target) + 1;
    for (const GadgetRow& row : kGadgetTable)
        count = std::max(count, static_cast<std::size_t>(row.pad) + 1);
    return count;
}();

// The unlock names in unlock order.
inline constexpr std::array<std::string_view, kGadgetCount> kPuzzleGadgetNames = [] {
    std::array<std::string_view, kGadgetCount> names{};
    for (std::size_t i = 0; i < kGadgetCount; ++i)
        names[i] = kGadgetTable[i].name;
    return names;
}();

inline constexpr const GadgetRow& RowOf(PuzzleGadget gadget) {
    return kGadgetTable[static_cast<std::size_t>(gadget)];
}

inline constexpr std::string_view NameOf(PuzzleGadget gadget) {
    return RowOf(gadget).name;
}

inline constexpr std::optional<PuzzleGadget> PuzzleGadgetNamed(std::string_view name) {
    for (const GadgetRow& row : kGadgetTable) {
        if (row.name == name)
            return row.gadget;
    }
    return std::nullopt;
}

// The gadget a pad of the model's kind is (a rotation pad: by `stopping`); none for targets.
inline constexpr std::optional<PuzzleGadget> GadgetOfPad(model::PadKind kind, bool stopping) {
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place == GadgetPlace::Pad && row.pad == kind &&
            (!row.stopping || *row.stopping == stopping))
            return row.gadget;
    }
    return std::nullopt;
}

// The final curtain's zappers belong to the final level's ending, not to its puzzle: to the
// last gadget of all, the final piece.
inline constexpr PuzzleGadget kCurtainGadget = kGadgetTable[kGadgetCount - 1].gadget;

// The gadget a level's pad is, a curtain zapper counting as the curtain's.
inline constexpr std::optional<PuzzleGadget> GadgetOfPad(model::PadKind kind, bool stopping,
                                                         bool curtain) {
    return curtain ? std::optional(kCurtainGadget) : GadgetOfPad(kind, stopping);
}

// The level file's word for a pad kind ("target", "cloner"); empty for None.
inline constexpr std::string_view PadWord(model::PadKind kind) {
    if (kind == model::PadKind::Target)
        return kTargetWord;
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place == GadgetPlace::Pad && row.pad == kind)
            return row.word;
    }
    return {};
}

// A pad kind's name in reports and messages: its word, "none" for None.
inline constexpr std::string_view NameOf(model::PadKind kind) {
    const std::string_view word = PadWord(kind);
    return word.empty() ? std::string_view("none") : word;
}

// The pad kind a level file's word names, or nothing.
inline constexpr std::optional<model::PadKind> PadKindWorded(std::string_view word) {
    if (word == kTargetWord)
        return model::PadKind::Target;
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place == GadgetPlace::Pad && row.word == word)
            return row.pad;
    }
    return std::nullopt;
}

// Whether a circuit's wire turns pads of this kind on and off: targets, and the kinds whose
// rows say so.
inline constexpr bool PadWired(model::PadKind kind) {
    if (kind == model::PadKind::Target)
        return true;
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place == GadgetPlace::Pad && row.pad == kind && row.wired)
            return true;
    }
    return false;
}

// Whether the legend key `key` belongs to pads of this kind.
inline constexpr bool PadTakes(model::PadKind kind, std::string_view key) {
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place != GadgetPlace::Pad || row.pad != kind)
            continue;
        for (std::string_view option : row.options) {
            if (!option.empty() && option == key)
                return true;
        }
    }
    return false;
}

// What messages call the pads that take the legend key `key`: "vortices and cloners".
inline std::string PadsTaking(std::string_view key) {
    std::vector<std::string_view> names;
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place != GadgetPlace::Pad ||
            std::find(names.begin(), names.end(), row.plural) != names.end())
            continue;
        if (std::find(row.options.begin(), row.options.end(), key) != row.options.end())
            names.push_back(row.plural);
    }
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return list;
}

// The pad of the final piece, which ends the final level (and has the curtain).
inline constexpr model::PadKind kFinalePad = RowOf(kCurtainGadget).pad;

// The pad kind the final curtain's pads are: the one that takes the legend key `curtain`.
inline model::PadKind CurtainPad() {
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place == GadgetPlace::Pad && PadTakes(row.pad, "curtain"))
            return row.pad;
    }
    return model::PadKind::None;
}

// Whether a pad of this kind turns a block aside or carries it off the line it came along.
inline constexpr bool PadTurnsAside(model::PadKind kind) {
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place == GadgetPlace::Pad && row.pad == kind && row.turnsAside)
            return true;
    }
    return false;
}

// Whether a row's gadget is a block setting that marks blocks with model flags.
inline constexpr bool MarksBlocks(const GadgetRow& row) {
    return row.place == GadgetPlace::BlockSetting && !row.values[0].text.empty();
}

// Every model flag a marking setting's values give.
inline constexpr std::uint8_t SettingFlags(const GadgetRow& row) {
    std::uint8_t flags = 0;
    for (const SettingValue& value : row.values)
        flags = static_cast<std::uint8_t>(flags | value.flags);
    return flags;
}

// The value of a marking setting that gives a block of `flags` its part of them, or
// nothing for a block that does not carry the setting.
inline constexpr const SettingValue* SettingValueOf(const GadgetRow& row, std::uint8_t flags) {
    const std::uint8_t own = flags & SettingFlags(row);
    if (own == 0)
        return nullptr;
    for (const SettingValue& value : row.values) {
        if (value.flags == own)
            return &value;
    }
    return nullptr;
}

namespace gadget_table_checks {
constexpr bool InUnlockOrder() {
    for (std::size_t i = 0; i < kGadgetCount; ++i) {
        if (static_cast<std::size_t>(kGadgetTable[i].gadget) != i)
            return false;
    }
    return true;
}
static_assert(InUnlockOrder(), "the gadget table's rows must follow PuzzleGadget's order");
// Two marking settings never share a flag, so that a block's flags say which it carries.
constexpr bool MarksApart() {
    std::uint8_t seen = 0;
    for (const GadgetRow& row : kGadgetTable) {
        if ((seen & SettingFlags(row)) != 0)
            return false;
        seen = static_cast<std::uint8_t>(seen | SettingFlags(row));
    }
    return true;
}
static_assert(MarksApart(), "two block settings give the same model flag");
// Every pad kind has a level code number of its own (0 is the target's); the rows of one
// kind share it.
constexpr bool PadCodesApart() {
    for (const GadgetRow& a : kGadgetTable) {
        if (a.place != GadgetPlace::Pad)
            continue;
        if (a.code == 0)
            return false;
        for (const GadgetRow& b : kGadgetTable) {
            if (b.place == GadgetPlace::Pad && (a.pad == b.pad) != (a.code == b.code))
                return false;
        }
    }
    return true;
}
static_assert(PadCodesApart(), "two pad kinds share a level code number, or one has none");
// The values of marking settings have level code bits of their own.
constexpr bool MarkCodeBitsApart() {
    std::uint8_t seen = 0;
    for (const GadgetRow& row : kGadgetTable) {
        for (const SettingValue& value : row.values) {
            if ((value.flags != 0) != (value.codeBit != 0) || (seen & value.codeBit) != 0)
                return false;
            seen = static_cast<std::uint8_t>(seen | value.codeBit);
        }
    }
    return true;
}
static_assert(MarkCodeBitsApart(), "a marking value lacks a level code bit, or shares one");
static_assert(kFinalePad != model::PadKind::None, "the final piece is a pad");
}  // namespace gadget_table_checks

}  // namespace glissade
