#include "content/LevelFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>

#include "content/TomlReading.h"
#include "engine/io/Files.h"

namespace glissade {

using namespace toml_reading;

namespace {

std::string Listed(const std::vector<std::string_view>& names);

constexpr char kWall = '#';
constexpr char kFloor = '.';
constexpr char kOutside = ' ';
constexpr char kWire = '+';

const std::vector<std::string_view> kBlockKinds = {"draggable", "bot"};
const std::vector<std::string_view> kPadKinds = {"target", "stop",   "zapper", "rotate",
                                                 "switch", "vortex", "cloner"};

struct LegendEntry {
    std::string block;
    std::string pad;
    AllowedDirections allow;
    int count = 0;
    int rotateAmount = 0;
    bool stopping = false;
    int heading = 0;
    int turn = 0;
    int order = 0;
    char pair = 0;
    bool painter = false;
    int polarity = 0;
};

constexpr int kLargestCount = 9;  // one digit on the block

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

AllowedDirections ReadDirections(const std::filesystem::path& file, const toml::node& node) {
    const toml::array* list = node.as_array();
    if (!list)
        Fail(file, node, "'allow' must be a list of directions, for example [\"up\", \"down\"]");
    AllowedDirections allow{false, false, false, false, false, false, false, false};
    for (const toml::node& item : *list) {
        const auto* text = item.as_string();
        const DirectionName* found = nullptr;
        for (const auto& d : kDirectionNames) {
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

std::string Listed(const std::vector<std::string_view>& names) {
    std::string list;
    for (auto n : names)
        list += fmt::format("{}'{}'", list.empty() ? "" : ", ", n);
    return list;
}

std::string CheckedKind(const std::filesystem::path& file, const toml::table& entry,
                        std::string_view key, const std::vector<std::string_view>& kinds) {
    if (!entry.contains(key))
        return {};
    const std::string kind = RequireString(file, entry, key);
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
        Fail(file, *entry.get(key),
             fmt::format("unknown {} kind '{}' (known: {})", key, kind, Listed(kinds)));
    }
    return kind;
}

bool HasGadget(const SceneReference& ref, PuzzleGadget gadget) {
    return std::find(ref.puzzleGadgets.begin(), ref.puzzleGadgets.end(), gadget) !=
           ref.puzzleGadgets.end();
}

bool ValidName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::islower(c) || std::isdigit(c) || c == '-';
    });
}

// The line of the text on which the map's first row stands: a multi-line string drops
// the line break right after its opening quotes.
int FirstRowLine(std::string_view text, const toml::node& map) {
    const int line = static_cast<int>(map.source().begin.line);
    std::istringstream in{std::string(text)};
    std::string current;
    for (int i = 1; i <= line && std::getline(in, current); ++i) {
    }
    while (!current.empty() && std::isspace(static_cast<unsigned char>(current.back()))) {
        current.pop_back();
    }
    const bool opensAlone =
        current.size() >= 3 && (current.ends_with("\"\"\"") || current.ends_with("'''"));
    return opensAlone ? line + 1 : line;
}

// Which gadget a pad kind needs in 'gadgets'; none for targets.
std::optional<PuzzleGadget> GadgetOfPad(std::string_view kind, bool stopping) {
    if (kind == "stop")
        return PuzzleGadget::FloorStop;
    if (kind == "zapper")
        return PuzzleGadget::BlockZapper;
    if (kind == "switch")
        return PuzzleGadget::FloorSwitch;
    if (kind == "vortex")
        return PuzzleGadget::FloorVortex;
    if (kind == "cloner")
        return PuzzleGadget::FloorCloner;
    if (kind == "rotate")
        return stopping ? PuzzleGadget::FloorRotateStopping : PuzzleGadget::FloorRotateNonStopping;
    return std::nullopt;
}

void ReadPadSettings(const std::filesystem::path& file, const SceneReference& ref,
                     std::string_view symbol, const toml::table& entry, LegendEntry& e) {
    const bool rotate = e.pad == "rotate";
    for (std::string_view key : {"rotate", "stopping"}) {
        if (entry.contains(key) && !rotate) {
            Fail(file, *entry.get(key),
                 fmt::format("'{}' is for rotation pads; legend '{}' places none", key, symbol));
        }
    }
    if (rotate) {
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
        e.rotateAmount = static_cast<int>(amount);
        if (const toml::node* stopping = entry.get("stopping")) {
            if (!stopping->is_boolean())
                Fail(file, *stopping, "'stopping' must be true or false");
            e.stopping = stopping->as_boolean()->get();
        }
    }
    const bool paired = e.pad == "vortex" || e.pad == "cloner";
    if (entry.contains("pair") && !paired) {
        Fail(file, *entry.get("pair"),
             fmt::format("'pair' is for vortices and cloners; legend '{}' places none", symbol));
    }
    if (paired) {
        if (!entry.contains("pair")) {
            Fail(file, *entry.get("pad"),
                 fmt::format("the {} '{}' has no pair: give it pair = \"X\", the legend key of "
                             "the other {}",
                             e.pad, symbol, e.pad));
        }
        const std::string other = RequireString(file, entry, "pair");
        if (other.size() != 1 || other[0] == symbol[0]) {
            Fail(file, *entry.get("pair"),
                 "'pair' must be one legend key: the other pad's, not this one's");
        }
        e.pair = other[0];
    }
    if (const auto gadget = GadgetOfPad(e.pad, e.stopping); gadget && !HasGadget(ref, *gadget)) {
        Fail(file, *entry.get("pad"),
             fmt::format(
                 "a {} pad needs \"{}\" in 'gadgets'",
                 rotate ? (e.stopping ? "stopping rotation" : "non-stopping rotation") : e.pad,
                 kPuzzleGadgetNames[static_cast<std::size_t>(*gadget)]));
    }
}

// A whole number of degrees, a multiple of 45 from -360 to 360.
int ReadEighthTurns(const std::filesystem::path& file, const toml::table& entry,
                    std::string_view key, std::string_view meaning) {
    const std::int64_t degrees = RequireInteger(file, entry, key);
    if (degrees % 45 != 0 || degrees < -360 || degrees > 360) {
        Fail(file, *entry.get(key),
             fmt::format("'{}' ({}) must be a multiple of 45 from -360 to 360", key, meaning));
    }
    return static_cast<int>(degrees);
}

void ReadBotSettings(const std::filesystem::path& file, const SceneReference& ref,
                     std::string_view symbol, const toml::table& entry, LegendEntry& e) {
    const bool bot = e.block == "bot";
    for (std::string_view key : {"heading", "turn", "order"}) {
        if (entry.contains(key) && !bot) {
            Fail(file, *entry.get(key),
                 fmt::format("'{}' is for bots; legend '{}' places none", key, symbol));
        }
    }
    if (!bot)
        return;
    if (!HasGadget(ref, PuzzleGadget::BlockBot))
        Fail(file, *entry.get("block"), "a bot needs \"BlockBot\" in 'gadgets'");
    if (!entry.contains("heading")) {
        Fail(file, *entry.get("block"),
             fmt::format("bot '{}' needs 'heading', the direction it first moves in (degrees: 0 "
                         "right, 90 up, 180 left, 270 down, diagonals between)",
                         symbol));
    }
    e.heading = ReadEighthTurns(file, entry, "heading", "the direction the bot first moves in");
    if (e.heading < 0)
        e.heading += 360;
    e.heading %= 360;
    if (entry.contains("turn"))
        e.turn = ReadEighthTurns(file, entry, "turn", "how far the bot turns when blocked");
    if (entry.contains("order")) {
        const std::int64_t order = RequireInteger(file, entry, "order");
        if (order < 1 || order > 99)
            Fail(file, *entry.get("order"), "'order' must be from 1 to 99");
        e.order = static_cast<int>(order);
    }
}

// The special-block settings of a legend entry: `painter` and `polarity`.
void ReadSpecialBlockSettings(const std::filesystem::path& file, const SceneReference& ref,
                              std::string_view symbol, const toml::table& entry, LegendEntry& e) {
    if (const toml::node* painter = entry.get("painter")) {
        if (!painter->is_boolean())
            Fail(file, *painter, "'painter' must be true or false");
        if (e.block.empty()) {
            Fail(file, *painter,
                 fmt::format("'painter' is for blocks; legend '{}' places none", symbol));
        }
        e.painter = painter->as_boolean()->get();
        if (e.painter && !HasGadget(ref, PuzzleGadget::BlockPainter))
            Fail(file, *painter, "a painter block needs \"BlockPainter\" in 'gadgets'");
    }
    if (const toml::node* polarity = entry.get("polarity")) {
        const auto* text = polarity->as_string();
        if (!text || (text->get() != "+" && text->get() != "-"))
            Fail(file, *polarity, "'polarity' must be \"+\" or \"-\"");
        if (e.block != "draggable") {
            Fail(file, *polarity,
                 fmt::format("'polarity' is for blocks the player flicks; legend '{}' places {}",
                             symbol, e.block.empty() ? "none" : "a bot"));
        }
        if (!HasGadget(ref, PuzzleGadget::BlockMergeable))
            Fail(file, *polarity, "a block with a polarity needs \"BlockMergeable\" in 'gadgets'");
        e.polarity = text->get() == "+" ? 1 : -1;
    }
}

}  // namespace

Square LevelData::SquareAt(engine::Vec3 world) const {
    const int x = static_cast<int>(engine::RoundHalfEven(world.x - 0.5f));
    const int y = static_cast<int>(engine::RoundHalfEven(world.y - 0.5f));
    return {x, height - 1 - y};
}

LevelData LoadLevelFile(const std::filesystem::path& file, int schemeCount) {
    if (!std::filesystem::is_regular_file(file))
        throw ContentError(file, "no such file");
    auto text = engine::ReadFile(file);
    if (!text)
        throw ContentError(file, "cannot read the level file");
    return ParseLevel(*text, file, schemeCount);
}

LevelData ParseLevel(std::string_view text, const std::filesystem::path& file, int schemeCount) {
    const toml::table root = ParseText(text, file);
    CheckKeys(file, root,
              {"guid", "name", "title", "scheme", "gadgets", "map", "circuit", "legend"},
              "the level");

    LevelData level;
    level.file = file;
    SceneReference& ref = level.reference;
    ref.guid = RequireString(file, root, "guid");
    if (ref.guid.empty())
        Fail(file, *root.get("guid"), "'guid' must not be empty");
    ref.levelName = RequireString(file, root, "name");
    if (!ValidName(ref.levelName)) {
        Fail(file, *root.get("name"),
             "'name' must be lower-case letters, digits and '-' (it names files and reports)");
    }
    ref.levelTitle = RequireString(file, root, "title");
    const std::int64_t scheme = RequireInteger(file, root, "scheme");
    if (scheme < 0 || scheme >= schemeCount) {
        Fail(file, *root.get("scheme"),
             fmt::format("'scheme' must be from 0 to {} (there are {} colour schemes)",
                         schemeCount - 1, schemeCount));
    }
    ref.colorSchemeIndex = static_cast<int>(scheme);
    if (const toml::node* gadgets = root.get("gadgets")) {
        const toml::array* list = gadgets->as_array();
        if (!list)
            Fail(file, *gadgets, "'gadgets' must be a list of gadget names");
        for (const toml::node& g : *list) {
            const auto* name = g.as_string();
            const auto gadget = name ? PuzzleGadgetNamed(name->get()) : std::nullopt;
            if (!gadget) {
                const std::string shown =
                    name ? fmt::format("'{}'", name->get()) : std::string("value");
                Fail(file, g,
                     fmt::format(
                         "unknown gadget {} (known: {})", shown,
                         Listed({std::begin(kPuzzleGadgetNames), std::end(kPuzzleGadgetNames)})));
            }
            ref.puzzleGadgets.push_back(*gadget);
        }
    }

    // Legend: one character each.
    std::map<char, LegendEntry> legend;
    std::map<char, const toml::node*> legendNodes;
    if (const toml::node* node = root.get("legend")) {
        const toml::table* table = node->as_table();
        if (!table)
            Fail(file, *node, "'legend' must be a table");
        for (const auto& [key, value] : *table) {
            const std::string_view symbol = key.str();
            if (symbol.size() != 1 || symbol[0] == kWall || symbol[0] == kFloor ||
                symbol[0] == kOutside) {
                Fail(file, value,
                     fmt::format("legend key '{}' must be one character other than '#', '.' "
                                 "and ' '",
                                 symbol));
            }
            const toml::table* entry = value.as_table();
            if (!entry)
                Fail(file, value, fmt::format("legend '{}' must be a table", symbol));
            CheckKeys(file, *entry,
                      {"block", "pad", "allow", "count", "rotate", "stopping", "heading", "turn",
                       "order", "pair", "painter", "polarity"},
                      fmt::format("legend '{}'", symbol));
            LegendEntry e;
            e.block = CheckedKind(file, *entry, "block", kBlockKinds);
            e.pad = CheckedKind(file, *entry, "pad", kPadKinds);
            ReadPadSettings(file, ref, symbol, *entry, e);
            ReadBotSettings(file, ref, symbol, *entry, e);
            ReadSpecialBlockSettings(file, ref, symbol, *entry, e);
            for (std::string_view blockKey : {"allow", "count"}) {
                if (entry->contains(blockKey) && e.block == "bot") {
                    Fail(file, *entry->get(blockKey),
                         fmt::format("'{}' is for blocks the player flicks; a bot goes its own "
                                     "way",
                                     blockKey));
                }
                if (entry->contains(blockKey) && e.block.empty()) {
                    Fail(file, *entry->get(blockKey),
                         fmt::format("'{}' is for blocks; legend '{}' places none", blockKey,
                                     symbol));
                }
            }
            if (const toml::node* allow = entry->get("allow"))
                e.allow = ReadDirections(file, *allow);
            if (entry->contains("count")) {
                const std::int64_t count = RequireInteger(file, *entry, "count");
                if (count < 1 || count > kLargestCount) {
                    Fail(file, *entry->get("count"),
                         fmt::format("'count' must be from 1 to {}", kLargestCount));
                }
                e.count = static_cast<int>(count);
                if (!HasGadget(ref, PuzzleGadget::BlockLimited)) {
                    Fail(file, *entry->get("count"),
                         "a block with a move count needs \"BlockLimited\" in 'gadgets'");
                }
            }
            if (e.allow.AnyDiagonal() && !HasGadget(ref, PuzzleGadget::BlockDiagonal)) {
                Fail(file, *entry->get("allow"),
                     "a block with diagonal directions needs \"BlockDiagonal\" in 'gadgets'");
            }
            if (e.block.empty() && e.pad.empty()) {
                Fail(file, value,
                     fmt::format("legend '{}' places nothing: give it a block or a pad", symbol));
            }
            legend[symbol[0]] = e;
            legendNodes[symbol[0]] = &value;
        }
    }

    // The map.
    const toml::node* mapNode = root.get("map");
    if (!mapNode)
        throw ContentError(file, "missing key 'map'");
    if (!mapNode->is_string())
        Fail(file, *mapNode, "'map' must be a string");
    std::istringstream lines{std::string(mapNode->as_string()->get())};
    for (std::string row; std::getline(lines, row);) {
        if (!row.empty() && row.back() == '\r')
            row.pop_back();
        level.rows.push_back(row);
    }
    while (!level.rows.empty() && level.rows.back().find_first_not_of(' ') == std::string::npos) {
        level.rows.pop_back();
    }
    if (level.rows.empty())
        Fail(file, *mapNode, "the map is empty");
    const int firstLine = FirstRowLine(text, *mapNode);
    level.height = static_cast<int>(level.rows.size());
    for (const auto& row : level.rows)
        level.width = std::max(level.width, static_cast<int>(row.size()));
    for (auto& row : level.rows)
        row.resize(static_cast<std::size_t>(level.width), kOutside);

    // The circuit layer: a second drawing of the board, '+' on every wired square.
    if (const toml::node* circuitNode = root.get("circuit")) {
        if (!circuitNode->is_string())
            Fail(file, *circuitNode, "'circuit' must be a string like 'map'");
        level.hasCircuit = true;
        const int circuitLine = FirstRowLine(text, *circuitNode);
        std::istringstream circuitLines{std::string(circuitNode->as_string()->get())};
        std::vector<std::string> circuitRows;
        for (std::string row; std::getline(circuitLines, row);) {
            if (!row.empty() && row.back() == '\r')
                row.pop_back();
            circuitRows.push_back(row);
        }
        while (!circuitRows.empty() &&
               circuitRows.back().find_first_not_of(' ') == std::string::npos) {
            circuitRows.pop_back();
        }
        if (static_cast<int>(circuitRows.size()) != level.height) {
            Fail(file, *circuitNode,
                 fmt::format("the circuit has {} rows; it must have as many as the map ({})",
                             circuitRows.size(), level.height));
        }
        for (int r = 0; r < level.height; ++r) {
            const std::string& row = circuitRows[static_cast<std::size_t>(r)];
            if (static_cast<int>(row.size()) > level.width) {
                throw ContentError(file, circuitLine + r, level.width + 1,
                                   "this circuit row is longer than the map");
            }
            for (int c = 0; c < static_cast<int>(row.size()); ++c) {
                const char ch = row[static_cast<std::size_t>(c)];
                if (ch == kFloor || ch == kOutside || ch == kWall)
                    continue;
                if (ch != kWire) {
                    throw ContentError(file, circuitLine + r, c + 1,
                                       fmt::format("'{}' in the circuit: draw wires with '+' "
                                                   "and leave other squares '.'",
                                                   ch));
                }
                if (level.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] ==
                    kOutside) {
                    throw ContentError(file, circuitLine + r, c + 1,
                                       "this wire lies outside the board");
                }
                level.circuit.push_back({c, r});
            }
        }
    }

    std::map<char, bool> used;
    for (int r = 0; r < level.height; ++r) {
        for (int c = 0; c < level.width; ++c) {
            const char ch = level.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            const Square square{c, r};
            if (ch == kOutside)
                continue;
            if (ch == kWall) {
                level.walls.push_back(square);
                continue;
            }
            level.floor.push_back(square);
            if (ch == kFloor)
                continue;
            auto it = legend.find(ch);
            if (it == legend.end()) {
                throw ContentError(file, firstLine + r, c + 1,
                                   fmt::format("'{}' is not in the legend", ch));
            }
            used[ch] = true;
            if (it->second.pad == "switch" && !level.hasCircuit) {
                Fail(file, *legendNodes.at(ch),
                     fmt::format("legend '{}' places a switch, but the level has no circuit "
                                 "layer: add circuit = \"\"\"...\"\"\" with '+' on the wired "
                                 "squares",
                                 ch));
            }
            if (!it->second.pad.empty())
                level.pads.push_back(
                    {it->second.pad, square, it->second.rotateAmount, it->second.stopping, {}});
            if (!it->second.block.empty()) {
                level.blocks.push_back({it->second.block, square, it->second.allow,
                                        it->second.count, it->second.heading, it->second.turn,
                                        it->second.order, it->second.painter, it->second.polarity});
            }
        }
    }

    // A block must never be able to slide off the board.
    auto at = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= level.width || r >= level.height)
            return kOutside;
        return level.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };
    for (const Square& s : level.floor) {
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                if (at(s.column + dc, s.row + dr) == kOutside) {
                    throw ContentError(file, firstLine + s.row, s.column + 1,
                                       "this floor square is open to the outside; close the "
                                       "level with walls ('#')");
                }
            }
        }
    }
    // Pairs: each paired pad stands once on the map and names a pad of its own kind that
    // names it back.
    std::map<char, int> placed;
    std::map<char, Square> placedAt;
    for (const Square& s : level.floor) {
        const char ch =
            level.rows[static_cast<std::size_t>(s.row)][static_cast<std::size_t>(s.column)];
        ++placed[ch];
        placedAt[ch] = s;
    }
    for (const auto& [symbol, e] : legend) {
        if (!e.pair || !used.contains(symbol))
            continue;
        const toml::node& pairNode = *legendNodes.at(symbol)->as_table()->get("pair");
        if (placed[symbol] != 1) {
            Fail(file, *legendNodes.at(symbol),
                 fmt::format("the {} '{}' stands on {} squares; a paired pad stands on exactly "
                             "one",
                             e.pad, symbol, placed[symbol]));
        }
        auto other = legend.find(e.pair);
        if (other == legend.end() || !used.contains(e.pair)) {
            Fail(file, pairNode,
                 fmt::format("the {} '{}' is paired with '{}', which the map does not place", e.pad,
                             symbol, e.pair));
        }
        if (other->second.pad != e.pad || other->second.pair != symbol) {
            Fail(file, pairNode,
                 fmt::format("'{}' must be a {} paired back with '{}' (give it pair = \"{}\")",
                             e.pair, e.pad, symbol, symbol));
        }
    }
    for (LevelPadEntry& pad : level.pads) {
        const char ch = level.rows[static_cast<std::size_t>(pad.square.row)]
                                  [static_cast<std::size_t>(pad.square.column)];
        if (const char other = legend.at(ch).pair)
            pad.pair = placedAt.at(other);
    }

    for (const auto& [symbol, node] : legendNodes) {
        if (!used.contains(symbol)) {
            Fail(file, *node, fmt::format("legend '{}' is not used in the map", symbol));
        }
    }
    return level;
}

}  // namespace glissade
