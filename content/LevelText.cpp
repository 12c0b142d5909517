/*
 * Turns a level held in memory into level file text: the header fields, the map, the circuit where
 * there is one, then the legend. Blocks and pads are first gathered by square in map order, and
 * the settings on each occupied square become a list of field strings. The joined list decides the
 * legend key: squares with equal lists share one, while a paired pad takes a key of its own. Pair
 * fields are added in a second pass, because a pad's partner may get its key later than the pad
 * itself.
 */
#include "content/LevelText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <vector>

#include "content/LevelDrawing.h"
#include "content/LevelLegend.h"
#include "content/pictures/BadgePictures.h"

namespace glissade {

namespace {

// Legend keys in the order they are handed out: letters and digits read best in a map; the
// quotes and the backslash are left out, so that a map never needs an escape.
std::vector<char> LegendKeys() {
    // The order of this list decides which key each kind of square gets, so changing it changes
    // the text written for existing levels. Letters and digits give the first 62 keys; punctuation
    // follows in ASCII order.
    std::vector<char> keys;
    for (char c = 'a'; c <= 'z'; ++c)
        keys.push_back(c);
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.push_back(c);
    for (char c = '0'; c <= '9'; ++c)
        keys.push_back(c);
    for (char c = '!'; c <= '~'; ++c) {
        // This loop runs over the whole printable range, so letters and digits come round again.
        // Without the check they would be listed twice, and two different entries could end up
        // under one key.
        const bool taken = std::find(keys.begin(), keys.end(), c) != keys.end();
        if (!taken && IsLegendKey(c) && c != '"' && c != '\'' && c != '\\')
            keys.push_back(c);
    }
    return keys;
}

// A legend key as a TOML key: bare where TOML allows it.
std::string TomlKey(char key) {
    // isalnum needs a value in the range of unsigned char, hence the cast. The quoted form does no
    // escaping: it relies on LegendKeys leaving out the quote and the backslash.
    const bool bare = std::isalnum(static_cast<unsigned char>(key)) || key == '_' || key == '-';
    return bare ? std::string(1, key) : fmt::format("\"{}\"", key);
}

// A pointer to member ties each flag to its word, so one table serves both the comparison with the
// defaults and the writing of the list.
struct DirectionWord {
    bool AllowedDirections::*flag;
    std::string_view word;
};
// The loader's order and words.
constexpr DirectionWord kDirectionWords[] = {
    {&AllowedDirections::up, "up"},
    {&AllowedDirections::right, "right"},
    {&AllowedDirections::down, "down"},
    {&AllowedDirections::left, "left"},
    {&AllowedDirections::upRight, "up-right"},
    {&AllowedDirections::downRight, "down-right"},
    {&AllowedDirections::downLeft, "down-left"},
    {&AllowedDirections::upLeft, "up-left"},
};

// Compares the eight flags with those of a freshly made AllowedDirections. When they agree,
// BlockFields leaves `allow` out.
bool DefaultDirections(const AllowedDirections& a) {
    const AllowedDirections plain;
    return std::all_of(std::begin(kDirectionWords), std::end(kDirectionWords),
                       [&](const DirectionWord& d) { return a.*(d.flag) == plain.*(d.flag); });
}

// The settings of a block, as legend entry fields; the block's kind first.
std::vector<std::string> BlockFields(const LevelBlockEntry& block) {
    std::vector<std::string> fields;
    fields.push_back(fmt::format("block = \"{}\"", NameOf(block.kind)));
    if (block.kind == BlockKind::Bot) {
        // The heading is written even when it is 0; turn and order are left out at 0.
        fields.push_back(fmt::format("heading = {}", block.heading));
        if (block.turn != 0)
            fields.push_back(fmt::format("turn = {}", block.turn));
        if (block.order != 0)
            fields.push_back(fmt::format("order = {}", block.order));
    } else {
        if (!DefaultDirections(block.allow)) {
            std::string list;
            for (const DirectionWord& d : kDirectionWords) {
                // Words come out in table order: up and left set give `"up", "left"`. With no flag
                // set the list is empty and the field reads `allow = []`.
                if (block.allow.*(d.flag))
                    list += fmt::format("{}\"{}\"", list.empty() ? "" : ", ", d.word);
            }
            fields.push_back(fmt::format("allow = [{}]", list));
        }
        if (block.count != 0)
            fields.push_back(fmt::format("count = {}", block.count));
        if (block.polarity != 0)
            fields.push_back(fmt::format("polarity = \"{}\"", block.polarity > 0 ? "+" : "-"));
    }
    if (block.painter)
        fields.push_back("painter = true");
    return fields;
}

// The settings of a pad, as legend entry fields, but for its pair: the options of its kind's
// row in the gadget table.
std::vector<std::string> PadFields(const LevelPadEntry& pad) {
    std::vector<std::string> fields;
    fields.push_back(fmt::format("pad = \"{}\"", PadWord(pad.kind)));
    if (PadTakes(pad.kind, "rotate")) {
        // The amount is written even when it is 0. `stopping` is looked at only for kinds that
        // take `rotate`, so on other pads the flag is dropped.
        fields.push_back(fmt::format("rotate = {}", pad.rotateAmount));
        if (pad.stopping)
            fields.push_back("stopping = true");
    }
    if (PadTakes(pad.kind, "curtain") && pad.curtain)
        fields.push_back("curtain = true");
    return fields;
}

// What stands on one square of the map, in the loader's terms.
struct SquareContent {
    Square square;
    // Both pointers are set when a block stands on a pad. They point into the level's own vectors,
    // so the level must not change while these are in use.
    const LevelBlockEntry* block = nullptr;
    const LevelPadEntry* pad = nullptr;
    bool Paired() const { return pad && PadTakes(pad->kind, "pair"); }
};

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// A drawing under `key`, rows trimmed of the outside squares at their ends (the loader pads
// them back).
std::string DrawingText(std::string_view key, std::vector<std::string> rows) {
    std::string text = fmt::format("{} = \"\"\"\n", key);
    for (std::string& row : rows) {
        // On a row that is all outside, find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole row is erased and an empty line is written.
        row.erase(row.find_last_not_of(kOutside) + 1);
        text += row + "\n";
    }
    return text + "\"\"\"\n";
}

}  // namespace

std::string QuotedTomlString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            quoted += fmt::format("\\{}", c);
        else if (byte < 0x20 || byte == 0x7f)
            quoted += fmt::format("\\u{:04X}", byte);
        else
            quoted += c;
    }
    return quoted + "\"";
}

std::string WriteLevelText(const LevelData& level) {
    const SceneReference& ref = level.reference;
    std::string text;
    text += fmt::format("guid = {}\n", QuotedTomlString(ref.guid));
    text += fmt::format("name = {}\n", QuotedTomlString(ref.levelName));
    text += fmt::format("title = {}\n", QuotedTomlString(ref.levelTitle));
    text += fmt::format("scheme = {}\n", ref.colorSchemeIndex);
    std::string gadgets;
    for (const PuzzleGadget gadget : ref.puzzleGadgets)
        gadgets += fmt::format("{}\"{}\"", gadgets.empty() ? "" : ", ", NameOf(gadget));
    text += fmt::format("gadgets = [{}]\n", gadgets);
    if (const std::string_view badge = BadgeOfPicture(ref.menuBadge); !badge.empty())
        text += fmt::format("badge = \"{}\"\n", badge);
    if (level.par > 0)
        text += fmt::format("par = {}\n", level.par);

    // The board: walls, floor and outside, then the legend keys on the squares that hold
    // something.
    std::vector<std::string> map(static_cast<std::size_t>(level.height),
                                 std::string(static_cast<std::size_t>(level.width), kOutside));
    // Both lookups are checked, so a square off the board throws std::out_of_range instead of
    // writing past a row.
    const auto at = [](std::vector<std::string>& rows, Square s) -> char& {
        return rows.at(static_cast<std::size_t>(s.row)).at(static_cast<std::size_t>(s.column));
    };
    for (const Square& s : level.walls)
        at(map, s) = kWall;
    // Floor is drawn after the walls, so a square listed in both comes out as floor.
    for (const Square& s : level.floor)
        at(map, s) = kFloor;

    std::map<std::pair<int, int>, SquareContent> contents;  // by (row, column): map order
    for (const LevelBlockEntry& block : level.blocks) {
        // A block and a pad on the same square meet in one entry. Of two blocks on one square, the
        // later in the list replaces the earlier.
        SquareContent& c = contents[{block.square.row, block.square.column}];
        c.square = block.square;
        c.block = &block;
    }
    for (const LevelPadEntry& pad : level.pads) {
        SquareContent& c = contents[{pad.square.row, pad.square.column}];
        c.square = pad.square;
        c.pad = &pad;
    }

    const std::vector<char> keys = LegendKeys();
    std::size_t nextKey = 0;
    std::map<std::string, char> keyOfEntry;  // unpaired entries share a key
    std::map<std::pair<int, int>, char> keyOfSquare;
    std::vector<std::pair<char, std::vector<std::string>>> legend;
    for (const auto& [place, c] : contents) {
        std::vector<std::string> fields;
        if (c.block)
            fields = BlockFields(*c.block);
        if (c.pad) {
            const std::vector<std::string> padFields = PadFields(*c.pad);
            fields.insert(fields.end(), padFields.begin(), padFields.end());
        }
        // The pair is not in this text yet, so two vortices that lead to different places can look
        // the same here. That is why paired pads are kept out of keyOfEntry, both when looking up
        // and when storing.
        const std::string entry = Joined(fields);
        char key = 0;
        if (const auto shared = keyOfEntry.find(entry); !c.Paired() && shared != keyOfEntry.end()) {
            key = shared->second;
        } else {
            if (nextKey >= keys.size())
                throw std::logic_error("more kinds of square than a level file has legend keys");
            key = keys[nextKey++];
            if (!c.Paired())
                keyOfEntry[entry] = key;
            legend.emplace_back(key, fields);
        }
        keyOfSquare[place] = key;
        at(map, c.square) = key;
    }
    // Each paired pad names its partner's key.
    for (auto& [key, fields] : legend) {
        // A paired pad's key stands on one square, so at most one match adds a `pair` field to an
        // entry. If nothing stands on the partner's square, the field is left out.
        for (const auto& [place, c] : contents) {
            if (keyOfSquare[place] != key || !c.Paired())
                continue;
            const auto partner = keyOfSquare.find({c.pad->pair.row, c.pad->pair.column});
            if (partner != keyOfSquare.end())
                fields.push_back(fmt::format("pair = \"{}\"", partner->second));
        }
    }

    text += "\n" + DrawingText("map", map);
    if (level.hasCircuit) {
        // The circuit drawing starts from the untrimmed map, as DrawingText trims a copy of its
        // own. Legend keys are turned back into floor, then the wires are drawn over the result.
        std::vector<std::string> circuit = map;
        for (std::string& row : circuit) {
            for (char& ch : row) {
                if (ch != kWall && ch != kOutside)
                    ch = kFloor;
            }
        }
        for (const Square& s : level.circuit)
            at(circuit, s) = kWire;
        text += "\n" + DrawingText("circuit", circuit);
    }
    if (!legend.empty()) {
        text += "\n[legend]\n";
        for (const auto& [key, fields] : legend)
            text += fmt::format("{} = {{ {} }}\n", TomlKey(key), Joined(fields));
    }
    return text;
}

}  // namespace glissade
