/*
 * Turns the legend table of a level file into a Legend: one LegendEntry per map symbol, holding a
 * block, a pad or both. ReadLegend checks the symbol and hands its table to ReadEntry, which first
 * reads the block and pad kinds and then lets four readers fill in the settings of pads, bots,
 * marks and moves. Those readers share the entry being built and judge settings by its kinds, so
 * the kinds must be known first. What a setting requires comes largely from kGadgetTable, checked
 * against the gadgets the level's SceneReference lists. Bad input goes to Fail with the offending
 * node; the code after such a call counts on Fail not returning.
 */
#include "content/LevelLegend.h"

#include "content/LevelDrawing.h"
#include "content/ShownText.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace glissade {

using namespace toml_reading;

namespace {

constexpr int kLargestCount = 9;  // one digit on the block

// Pairs a direction's word with a pointer to its flag, so that ReadDirections can set the flag
// through the table instead of a chain of comparisons.
struct DirectionName {
    std::string_view name;
    bool AllowedDirections::*flag;
};
constexpr DirectionName kDirectionNames[] = {
    {"up", &AllowedDirections::up},
    {"right", &AllowedDirections::right},
    {"down", &AllowedDirections::down},
    {"left", &AllowedDirections::left},
    {"up-right", &AllowedDirections::upRight},
    {"down-right", &AllowedDirections::downRight},
    {"down-left", &AllowedDirections::downLeft},
    {"up-left", &AllowedDirections::upLeft},
};

// Quotes the names and joins them with commas for messages: up and right become 'up', 'right'. The
// separator depends on whether the list is still empty, so no names give an empty string.
template <class Names>
std::string Listed(const Names& names) {
    std::string list;
    for (std::string_view n : names)
        list += fmt::format("{}'{}'", list.empty() ? "" : ", ", n);
    return list;
}

bool HasGadget(const SceneReference& ref, PuzzleGadget gadget) {
    return std::find(ref.puzzleGadgets.begin(), ref.puzzleGadgets.end(), gadget) !=
           ref.puzzleGadgets.end();
}

// The kind named under `key` (`block` or `pad`), or nothing when the entry has no such key.
template <class Kind, class Names>
std::optional<Kind> ReadKind(const std::filesystem::path& file, const toml::table& entry,
                             std::string_view key, const Names& names, Kind first) {
    // A missing key is no error here, since an entry may place a block alone or a pad alone;
    // ReadEntry refuses one that has neither.
    if (!entry.contains(key))
        return std::nullopt;
    const std::string kind = RequireString(file, entry, key);
    const auto found = std::find(std::begin(names), std::end(names), kind);
    if (found == std::end(names)) {
        Fail(file, *entry.get(key),
             fmt::format("unknown {} kind {} (known: {})", key, Shown(kind), Listed(names)));
    }
    // The position in the names is the distance from `first`, so the names must stand in the
    // enum's order without gaps. With PadWords and PadKind::Target, the word at index 2 becomes
    // the kind two after Target.
    return static_cast<Kind>(static_cast<int>(first) + (found - std::begin(names)));
}

// The pad words a legend may give, in the model's order of kinds (from the gadget table).
std::vector<std::string_view> PadWords() {
    std::vector<std::string_view> words;
    // Starts at Target because ReadEntry passes that same kind to ReadKind as the first; changing
    // one start without the other would shift every pad word to a wrong kind.
    for (std::size_t k = static_cast<std::size_t>(PadKind::Target); k < kPadKindCount; ++k)
        words.push_back(PadWord(static_cast<PadKind>(k)));
    return words;
}

// The gadget a block setting needs in 'gadgets': the row whose word is the setting's key.
PuzzleGadget GadgetOfSetting(std::string_view key) {
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place == GadgetPlace::BlockSetting && row.word == key)
            return row.gadget;
    }
    // The keys asked for are fixed in the code ("count" and "allow"), so a missing row is a
    // mistake in the gadget table and not in a level file; hence logic_error and not Fail.
    throw std::logic_error(fmt::format("no gadget row for the block setting '{}'", key));
}

// The gadget a block kind needs in 'gadgets', if any.
std::optional<PuzzleGadget> GadgetOfBlock(std::string_view word) {
    // Unlike GadgetOfSetting, finding no row is a normal answer here: the block kind then needs no
    // gadget.
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place == GadgetPlace::Block && row.word == word)
            return row.gadget;
    }
    return std::nullopt;
}

AllowedDirections ReadDirections(const std::filesystem::path& file, const toml::node& node) {
    const toml::array* list = node.as_array();
    if (!list)
        Fail(file, node, "'allow' must be a list of directions, for example [\"up\", \"down\"]");
    // Starts with the eight flags off, so that just the listed directions end up allowed. A block
    // without 'allow' doesn't come here and keeps the default of LevelBlockEntry.
    AllowedDirections allow{false, false, false, false, false, false, false, false};
    for (const toml::node& item : *list) {
        const auto* text = item.as_string();
        const DirectionName* found = nullptr;
        for (const auto& d : kDirectionNames) {
            // An item that isn't a string leaves `text` null and so finds nothing; it gets the
            // same message as a misspelt direction.
            if (text && text->get() == d.name)
                found = &d;
        }
        if (!found) {
            std::vector<std::string_view> names;
            for (const auto& d : kDirectionNames)
                names.push_back(d.name);
            Fail(file, item, fmt::format("unknown direction (known: {})", Listed(names)));
        }
        allow.*(found->flag) = true;
    }
    return allow;
}

// A whole number of degrees, a multiple of 45 from -360 to 360.
int ReadEighthTurns(const std::filesystem::path& file, const toml::table& entry,
                    std::string_view key, std::string_view meaning) {
    const std::int64_t degrees = RequireInteger(file, entry, key);
    // The range is tested on the 64-bit value, before the cast to int could cut it. The remainder
    // test works for negative turns too: -90 % 45 is 0, while -50 % 45 is -5 and is refused.
    if (degrees % 45 != 0 || degrees < -360 || degrees > 360) {
        Fail(file, *entry.get(key),
             fmt::format("'{}' ({}) must be a multiple of 45 from -360 to 360", key, meaning));
    }
    return static_cast<int>(degrees);
}

// Called for pads that take "rotate", so the entry surely has a "pad" key to point the message at.
// 'rotate' is required; 'stopping' may be left out, and the pad then keeps its default.
void ReadRotation(const std::filesystem::path& file, std::string_view symbol,
                  const toml::table& entry, LevelPadEntry& pad) {
    if (!entry.contains("rotate")) {
        Fail(file, *entry.get("pad"),
             fmt::format("rotation pad '{}' needs 'rotate', its turn in degrees (a multiple "
                         "of 45; positive turns counter-clockwise)",
                         symbol));
    }
    const std::int64_t amount = RequireInteger(file, entry, "rotate");
    if (amount % 45 != 0 || amount < -360 || amount > 360) {
        Fail(file, *entry.get("rotate"),
             "'rotate' must be a multiple of 45 from -360 to 360, so that a turned block "
             "keeps to the eight directions");
    }
    pad.rotateAmount = static_cast<int>(amount);
    if (const toml::node* stopping = entry.get("stopping")) {
        if (!stopping->is_boolean())
            Fail(file, *stopping, "'stopping' must be true or false");
        pad.stopping = stopping->as_boolean()->get();
    }
}

// The legend key of the other pad of a pair.
char ReadPair(const std::filesystem::path& file, std::string_view symbol, const toml::table& entry,
              PadKind kind) {
    // Checks just the form of the partner's key, not whether the legend has such an entry:
    // ReadLegend goes entry by entry, so the partner may not have been read yet.
    if (!entry.contains("pair")) {
        Fail(file, *entry.get("pad"),
             fmt::format("the {} '{}' has no pair: give it pair = \"X\", the legend key of "
                         "the other {}",
                         NameOf(kind), symbol, NameOf(kind)));
    }
    const std::string other = RequireString(file, entry, "pair");
    if (other.size() != 1 || !IsLegendKey(other[0])) {
        Fail(file, *entry.get("pair"),
             fmt::format("'pair' must be one legend key, the other pad's: {} is none",
                         Shown(other)));
    }
    if (other[0] == symbol[0]) {
        Fail(file, *entry.get("pair"),
             "'pair' must be one legend key: the other pad's, not this one's");
    }
    return other[0];
}

// For rotation, pairing and curtain alike, a setting on a pad that doesn't take it is refused, as
// is one on an entry without a pad. The gadget check comes last, as it depends on the values read.
void ReadPadSettings(const std::filesystem::path& file, const SceneReference& ref,
                     std::string_view symbol, const toml::table& entry, LegendEntry& e) {
    const bool rotate = e.pad && PadTakes(e.pad->kind, "rotate");
    for (std::string_view key : {"rotate", "stopping"}) {
        if (entry.contains(key) && !rotate) {
            Fail(file, *entry.get(key),
                 fmt::format("'{}' is for {}; legend '{}' places none", key, PadsTaking(key),
                             symbol));
        }
    }
    if (rotate)
        ReadRotation(file, symbol, entry, *e.pad);
    const bool paired = e.pad && PadTakes(e.pad->kind, "pair");
    if (entry.contains("pair") && !paired) {
        Fail(file, *entry.get("pair"),
             fmt::format("'pair' is for {}; legend '{}' places none", PadsTaking("pair"), symbol));
    }
    // ReadPair reads e.pad without a test of its own; `paired` being true guarantees that there is
    // a pad.
    if (paired)
        e.pair = ReadPair(file, symbol, entry, e.pad->kind);
    if (const toml::node* curtain = entry.get("curtain")) {
        if (!curtain->is_boolean())
            Fail(file, *curtain, "'curtain' must be true or false");
        if (!e.pad || !PadTakes(e.pad->kind, "curtain")) {
            Fail(file, *curtain,
                 fmt::format("'curtain' is for {}; legend '{}' places none", PadsTaking("curtain"),
                             symbol));
        }
        e.pad->curtain = curtain->as_boolean()->get();
    }
    if (!e.pad)
        return;
    // Must follow the reading of 'stopping' and 'curtain': the gadget is chosen by those flags as
    // well as by the kind, so asking earlier would judge the pad by its defaults.
    const auto gadget = GadgetOfPad(e.pad->kind, e.pad->stopping, e.pad->curtain);
    if (gadget && !HasGadget(ref, *gadget)) {
        const std::string what =
            rotate ? (e.pad->stopping ? "stopping rotation" : "non-stopping rotation")
                   : fmt::format("{}{}", e.pad->curtain ? "curtain " : "", NameOf(e.pad->kind));
        Fail(file, *entry.get("pad"),
             fmt::format("a {} pad needs \"{}\" in 'gadgets'", what, NameOf(*gadget)));
    }
}

// Refuses bot settings on entries that aren't bots, then requires the bot's gadget and its
// heading. 'turn' and 'order' are optional and keep the defaults of LevelBlockEntry when absent.
void ReadBotSettings(const std::filesystem::path& file, const SceneReference& ref,
                     std::string_view symbol, const toml::table& entry, LegendEntry& e) {
    const bool bot = e.block && e.block->kind == BlockKind::Bot;
    for (std::string_view key : {"heading", "turn", "order"}) {
        if (entry.contains(key) && !bot) {
            Fail(file, *entry.get(key),
                 fmt::format("'{}' is for bots; legend '{}' places none", key, symbol));
        }
    }
    if (!bot)
        return;
    LevelBlockEntry& block = *e.block;
    if (const auto gadget = GadgetOfBlock(NameOf(BlockKind::Bot));
        gadget && !HasGadget(ref, *gadget))
        Fail(file, *entry.get("block"),
             fmt::format("a bot needs \"{}\" in 'gadgets'", NameOf(*gadget)));
    if (!entry.contains("heading")) {
        Fail(file, *entry.get("block"),
             fmt::format("bot '{}' needs 'heading', the direction it first moves in (degrees: 0 "
                         "right, 90 up, 180 left, 270 down, diagonals between)",
                         symbol));
    }
    block.heading = ReadEighthTurns(file, entry, "heading", "the direction the bot first moves in");
    // Brings the heading into 0 to 315, so that one direction has one number: -90 becomes 270, and
    // both -360 and 360 become 0. The turn below isn't wrapped, so its sign is kept.
    if (block.heading < 0)
        block.heading += 360;
    block.heading %= 360;
    if (entry.contains("turn"))
        block.turn = ReadEighthTurns(file, entry, "turn", "how far the bot turns when blocked");
    if (entry.contains("order")) {
        const std::int64_t order = RequireInteger(file, entry, "order");
        if (order < 1 || order > 99)
            Fail(file, *entry.get("order"), "'order' must be from 1 to 99");
        block.order = static_cast<int>(order);
    }
}

// The values a marking setting takes, as its messages list them: "true or false", or
// each string quoted.
std::string ValuesListed(const GadgetRow& row) {
    std::vector<std::string> values;
    for (const SettingValue& value : row.values) {
        // A value with empty text has no spelling in a level file, so it isn't offered;
        // ReadSettingValue skips it as well.
        if (value.text.empty())
            continue;
        const bool boolean = value.text == "true" || value.text == "false";
        values.push_back(boolean ? std::string(value.text) : fmt::format("\"{}\"", value.text));
    }
    std::string list;
    // The last value is joined with "or" and those before it with commas: three values a, b and c
    // read "a", "b" or "c", and a single value stands alone.
    for (std::size_t i = 0; i < values.size(); ++i)
        list += (i == 0 ? "" : i + 1 == values.size() ? " or " : ", ") + values[i];
    return list;
}

// The value of a marking setting that `node` gives, or nothing for one it does not take.
const SettingValue* ReadSettingValue(const GadgetRow& row, const toml::node& node) {
    // A boolean is turned into its word, so that booleans and strings can be compared with the
    // table's texts in one loop. Other node types give null, which the caller reports along with
    // the accepted values.
    std::string_view text;
    if (const auto* boolean = node.as_boolean())
        text = boolean->get() ? "true" : "false";
    else if (const auto* string = node.as_string())
        text = string->get();
    else
        return nullptr;
    for (const SettingValue& value : row.values) {
        // The last condition keeps the types apart: the string "true" has the right text, but its
        // node isn't a boolean, so it doesn't match the table's true.
        if (!value.text.empty() && value.text == text &&
            (node.is_boolean() == (text == "true" || text == "false")))
            return &value;
    }
    return nullptr;
}

// The block settings of a legend entry that mark the block for a gadget, one for each of
// the gadget table's rows with values.
void ReadMarkingSettings(const std::filesystem::path& file, const SceneReference& ref,
                         std::string_view symbol, const toml::table& entry, LegendEntry& e) {
    // Goes by the table's rows and not by the entry's keys, so a new marking row is read without
    // new code here. A row whose word the entry lacks leaves the marks alone.
    for (const GadgetRow& row : kGadgetTable) {
        if (!MarksBlocks(row))
            continue;
        const toml::node* node = entry.get(row.word);
        if (!node)
            continue;
        const SettingValue* value = ReadSettingValue(row, *node);
        if (!value)
            Fail(file, *node, fmt::format("'{}' must be {}", row.word, ValuesListed(row)));
        if (row.onBots && !e.block) {
            Fail(file, *node,
                 fmt::format("'{}' is for blocks; legend '{}' places none", row.word, symbol));
        }
        // Together with the test above, this makes sure that e.block is set before its marks are
        // written: rows with onBots take either kind of block, the others just draggable ones.
        if (!row.onBots && (!e.block || e.block->kind != BlockKind::Draggable)) {
            Fail(file, *node,
                 fmt::format("'{}' is for blocks the player flicks; legend '{}' places {}",
                             row.word, symbol, e.block ? "a bot" : "none"));
        }
        // A value without flags marks nothing, so writing it out doesn't call for the gadget.
        if (value->flags != 0 && !HasGadget(ref, row.gadget)) {
            Fail(file, *node,
                 fmt::format("{} needs \"{}\" in 'gadgets'", row.carrier, NameOf(row.gadget)));
        }
        // Clears this row's own bits before setting the chosen ones, so marks from other rows
        // stay. With marks 0011, row bits 0110 and value 0100, the result is 0101. The cast is
        // needed because the bit operations yield an int.
        e.block->marks =
            static_cast<std::uint8_t>((e.block->marks & ~SettingFlags(row)) | value->flags);
    }
}

// The legend keys every entry may have: the kinds, and the settings of every gadget.
std::vector<std::string_view> LegendKeys() {
    std::vector<std::string_view> keys{"block", "pad"};
    // Skips empty words and keys already in the list, so rows that share an option name add it
    // once.
    const auto add = [&keys](std::string_view key) {
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    };
    for (const GadgetRow& row : kGadgetTable) {
        // Just the rows for block settings have a word that is itself a key; the words of block
        // rows, for instance, are values of "block". Options count as keys whatever the row's
        // place.
        if (row.place == GadgetPlace::BlockSetting)
            add(row.word);
        for (std::string_view option : row.options)
            add(option);
    }
    return keys;
}

// How a block the player flicks may move: `allow` and `count`.
void ReadMoveSettings(const std::filesystem::path& file, const SceneReference& ref,
                      std::string_view symbol, const toml::table& entry, LegendEntry& e) {
    // Runs before the return for entries without a block, so that a stray 'allow' or 'count' there
    // is reported and not silently dropped.
    for (std::string_view key : {"allow", "count"}) {
        if (entry.contains(key) && e.block && e.block->kind == BlockKind::Bot) {
            Fail(file, *entry.get(key),
                 fmt::format("'{}' is for blocks the player flicks; a bot goes its own way", key));
        }
        if (entry.contains(key) && !e.block) {
            Fail(file, *entry.get(key),
                 fmt::format("'{}' is for blocks; legend '{}' places none", key, symbol));
        }
    }
    if (!e.block)
        return;
    LevelBlockEntry& block = *e.block;
    if (const toml::node* allow = entry.get("allow"))
        block.allow = ReadDirections(file, *allow);
    if (entry.contains("count")) {
        const std::int64_t count = RequireInteger(file, entry, "count");
        // One digit has to fit on the block, and 0 is refused too. The check precedes the
        // narrowing to int.
        if (count < 1 || count > kLargestCount) {
            Fail(file, *entry.get("count"),
                 fmt::format("'count' must be from 1 to {}", kLargestCount));
        }
        block.count = static_cast<int>(count);
        if (const PuzzleGadget gadget = GadgetOfSetting("count"); !HasGadget(ref, gadget)) {
            Fail(
                file, *entry.get("count"),
                fmt::format("a block with a move count needs \"{}\" in 'gadgets'", NameOf(gadget)));
        }
    }
    // Straight directions need no gadget. The message points at the 'allow' node, so this counts
    // on a block without 'allow' having no diagonals by default; a default with diagonals would
    // leave no node to point at.
    if (const PuzzleGadget gadget = GadgetOfSetting("allow");
        block.allow.AnyDiagonal() && !HasGadget(ref, gadget)) {
        Fail(file, *entry.get("allow"),
             fmt::format("a block with diagonal directions needs \"{}\" in 'gadgets'",
                         NameOf(gadget)));
    }
}

LegendEntry ReadEntry(const std::filesystem::path& file, const SceneReference& ref,
                      std::string_view symbol, const toml::node& value) {
    const toml::table* entry = value.as_table();
    if (!entry)
        Fail(file, value, fmt::format("legend '{}' must be a table", symbol));
    // Built on the first call and kept, since the keys depend on the gadget table and not on the
    // entry.
    static const std::vector<std::string_view> keys = LegendKeys();
    CheckKeys(file, *entry, keys, fmt::format("legend '{}'", symbol));
    LegendEntry e;
    // Points into the parsed document and doesn't own the node, so the toml tree must outlive any
    // use of `source`.
    e.source = &value;
    if (const auto kind = ReadKind(file, *entry, "block", kBlockKindNames, BlockKind::Draggable)) {
        e.block.emplace();
        e.block->kind = *kind;
    }
    if (const auto kind = ReadKind(file, *entry, "pad", PadWords(), PadKind::Target)) {
        e.pad.emplace();
        e.pad->kind = *kind;
    }
    // The order of these four decides which message a level with several mistakes gets: pad
    // settings first, then bot, marking and move settings.
    ReadPadSettings(file, ref, symbol, *entry, e);
    ReadBotSettings(file, ref, symbol, *entry, e);
    ReadMarkingSettings(file, ref, symbol, *entry, e);
    ReadMoveSettings(file, ref, symbol, *entry, e);
    // Tested last on purpose of the messages: an entry with 'rotate' but no pad has by now been
    // told that the setting has no pad to apply to, which says more than this does.
    if (!e.block && !e.pad) {
        Fail(file, value,
             fmt::format("legend '{}' places nothing: give it a block or a pad", symbol));
    }
    return e;
}

}  // namespace

// The three excluded characters have fixed meanings on the map. ReadPair uses the same test for
// the partner's key, and the message in ReadLegend spells the characters out, so the two must
// change together.
bool IsLegendKey(char c) {
    return IsPrintableAscii(c) && c != kWall && c != kFloor && c != kOutside;
}

Legend ReadLegend(const std::filesystem::path& file, const toml::node* node,
                  const SceneReference& ref) {
    Legend legend;
    // A level without a legend is fine and gets an empty one.
    if (!node)
        return legend;
    const toml::table* table = node->as_table();
    if (!table)
        Fail(file, *node, "'legend' must be a table");
    for (const auto& [key, value] : *table) {
        const std::string_view symbol = key.str();
        // The size is tested first, so symbol[0] exists when it is read. An empty key fails here,
        // and so does a non-ASCII character, which takes several bytes in UTF-8. ReadPair relies
        // on this when it compares symbol[0].
        if (symbol.size() != 1 || !IsLegendKey(symbol[0])) {
            Fail(file, value,
                 fmt::format("legend key {} must be one printable ASCII character other than "
                             "'#', '.' and ' '",
                             Shown(symbol)));
        }
        legend[symbol[0]] = ReadEntry(file, ref, symbol, value);
    }
    return legend;
}

}  // namespace glissade
