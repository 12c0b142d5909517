#include "content/LevelFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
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

const std::vector<std::string_view> kBlockKinds = {"draggable"};
const std::vector<std::string_view> kPadKinds = {"target"};

struct LegendEntry {
    std::string block;
    std::string pad;
    AllowedDirections allow;
    int count = 0;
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
    CheckKeys(file, root, {"guid", "name", "title", "scheme", "gadgets", "map", "legend"},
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
            CheckKeys(file, *entry, {"block", "pad", "allow", "count"},
                      fmt::format("legend '{}'", symbol));
            LegendEntry e;
            e.block = CheckedKind(file, *entry, "block", kBlockKinds);
            e.pad = CheckedKind(file, *entry, "pad", kPadKinds);
            for (std::string_view blockKey : {"allow", "count"}) {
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
            if (!it->second.pad.empty())
                level.pads.push_back({it->second.pad, square});
            if (!it->second.block.empty()) {
                level.blocks.push_back(
                    {it->second.block, square, it->second.allow, it->second.count});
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
    for (const auto& [symbol, node] : legendNodes) {
        if (!used.contains(symbol)) {
            Fail(file, *node, fmt::format("legend '{}' is not used in the map", symbol));
        }
    }
    return level;
}

}  // namespace glissade
