/*
 * Turns the TOML text of a level into a LevelData, and throws a ContentError where the text breaks
 * a rule. LoadLevelFile checks the path and size and reads the file, then hands the text to
 * ParseLevel, which does the rest and can also be called on text directly. ParseLevel reads the
 * naming keys, the legend and the map, lays the circuit over the map, and then walks the map to
 * fill in walls, floor, pads and blocks. The later checks work on those lists and on the record of
 * where each legend symbol stands, so the order of steps in ParseLevel matters.
 */
#include "content/LevelFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "content/LevelChecks.h"
#include "content/LevelDrawing.h"
#include "content/LevelLegend.h"
#include "content/LevelLimits.h"
#include "content/ShownText.h"
#include "content/TomlReading.h"
#include "content/pictures/BadgePictures.h"
#include "engine/io/Files.h"

namespace glissade {

using namespace toml_reading;

namespace {

// The lambda takes an unsigned char because std::islower and std::isdigit are undefined for
// negative values, which bytes beyond ASCII can be where char is signed. An empty name is refused
// separately, since all_of is true for an empty range.
bool ValidName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::islower(c) || std::isdigit(c) || c == '-';
    });
}

// Save games and reports know a level by its GUID alone, so it must be one:
// 8-4-4-4-12 hexadecimal digits.
bool ValidGuid(std::string_view guid) {
    // 32 digits and 4 dashes make 36 characters. With the length settled here, the loop has to
    // look at nothing but what stands in each place.
    if (guid.size() != 36)
        return false;
    for (std::size_t i = 0; i < guid.size(); ++i) {
        // The groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23. A dash
        // anywhere else fails the digit test; digits may be in either case.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? guid[i] != '-' : !std::isxdigit(static_cast<unsigned char>(guid[i])))
            return false;
    }
    return true;
}

// The colour scheme, by its place in the scheme list.
int ReadScheme(const std::filesystem::path& file, const toml::table& root, int schemeCount) {
    const std::int64_t scheme = RequireInteger(file, root, "scheme");
    // The range is tested on the 64-bit value, before the cast to int, so a huge number cannot
    // wrap round into a valid index.
    if (scheme < 0 || scheme >= schemeCount) {
        Fail(file, *root.get("scheme"),
             fmt::format("'scheme' must be from 0 to {} (there are {} colour schemes)",
                         schemeCount - 1, schemeCount));
    }
    return static_cast<int>(scheme);
}

// The moves of a shortest solution; 0 when the file does not say.
int ReadPar(const std::filesystem::path& file, const toml::table& root) {
    if (!root.contains("par"))
        return 0;
    const std::int64_t par = RequireInteger(file, root, "par");
    // A written 0 is refused, so a par of 0 in the level can only mean that the key was absent.
    if (par < 1 || par > 10000)
        Fail(file, *root.get("par"), "'par' must be a whole number from 1 to 10000");
    return static_cast<int>(par);
}

// The gadgets keep the order of the list, and a name given twice is kept twice. A missing key and
// an empty list both give an empty result.
std::vector<PuzzleGadget> ReadGadgets(const std::filesystem::path& file, const toml::table& root) {
    std::vector<PuzzleGadget> gadgets;
    const toml::node* node = root.get("gadgets");
    if (!node)
        return gadgets;
    const toml::array* list = node->as_array();
    if (!list)
        Fail(file, *node, "'gadgets' must be a list of gadget names");
    for (const toml::node& g : *list) {
        const auto* name = g.as_string();
        // An entry that is not a string becomes nullopt here, so it ends in the same error as an
        // unknown name; the message then says "value" in place of the name.
        const auto gadget = name ? PuzzleGadgetNamed(name->get()) : std::nullopt;
        if (!gadget) {
            std::string known;
            for (std::string_view n : kPuzzleGadgetNames)
                known += fmt::format("{}'{}'", known.empty() ? "" : ", ", n);
            const std::string shown = name ? Shown(name->get()) : std::string("value");
            Fail(file, g, fmt::format("unknown gadget {} (known: {})", shown, known));
        }
        gadgets.push_back(*gadget);
    }
    return gadgets;
}

// The level menu's badge, by name; empty when the level has none.
std::string ReadBadge(const std::filesystem::path& file, const toml::table& root) {
    const toml::node* node = root.get("badge");
    if (!node)
        return {};
    const auto* name = node->as_string();
    // A value that is not a string is searched for as an empty view; the test of `name` below
    // refuses it whatever the search finds.
    const auto known = std::find(kMenuBadgeNames.begin(), kMenuBadgeNames.end(),
                                 name ? std::string_view(name->get()) : std::string_view());
    if (!name || known == kMenuBadgeNames.end()) {
        std::string names;
        for (std::string_view n : kMenuBadgeNames)
            names += fmt::format("{}'{}'", names.empty() ? "" : ", ", n);
        const std::string shown = name ? Shown(name->get()) : std::string("value");
        Fail(file, *node, fmt::format("unknown badge {} (known: {})", shown, names));
    }
    // What is returned is the picture that belongs to the badge name, not the name itself. `known`
    // can be dereferenced because the end iterator was refused above.
    return MenuBadgePicture(*known);
}

// Fills in the naming keys, scheme, gadgets and badge; ParseLevel adds the par afterwards.
SceneReference ReadReference(const std::filesystem::path& file, const toml::table& root,
                             int schemeCount, LevelUse use) {
    SceneReference ref;
    ref.guid = RequireString(file, root, "guid");
    if (ref.guid.empty())
        Fail(file, *root.get("guid"), "'guid' must not be empty");
    // A rule board may use any non-empty string as its guid; the other uses need the full GUID
    // form.
    if (use != LevelUse::RuleBoard && !ValidGuid(ref.guid)) {
        Fail(file, *root.get("guid"),
             "'guid' must be a GUID such as \"0b6f1c1e-2d7a-4f0e-9a44-6a1d5c3e7b21\" (make a "
             "new one for a new level, for example with uuidgen)");
    }
    ref.levelName = RequireString(file, root, "name");
    if (!ValidName(ref.levelName)) {
        Fail(file, *root.get("name"),
             "'name' must be lower-case letters, digits and '-' (it names files and reports)");
    }
    ref.levelTitle = RequireString(file, root, "title");
    ref.colorSchemeIndex = ReadScheme(file, root, schemeCount);
    ref.puzzleGadgets = ReadGadgets(file, root);
    ref.menuBadge = ReadBadge(file, root);
    return ref;
}

// Sorts the map's squares into walls and floor and puts the legend's blocks and pads on
// the squares the map draws them on.
Placements PlaceLegend(const std::filesystem::path& file, const Drawing& map, const Legend& legend,
                       LevelData& level) {
    // The walk goes row by row from the top, left to right. Walls, floor, pads, blocks and the
    // squares of each symbol therefore all come out in map order, which LinkPairs and CheckFinale
    // rely on when they take a first or second entry.
    Placements placements;
    for (int r = 0; r < map.Height(); ++r) {
        for (int c = 0; c < map.width; ++c) {
            const char ch = map.At(c, r);
            const Square square{c, r};
            if (ch == kOutside)
                continue;
            if (ch == kWall) {
                level.walls.push_back(square);
                continue;
            }
            // A square with a legend symbol counts as floor too, so it is added before the symbol
            // is looked up.
            level.floor.push_back(square);
            if (ch == kFloor)
                continue;
            const auto it = legend.find(ch);
            if (it == legend.end()) {
                throw ContentError(file, map.firstLine + r, c + 1,
                                   fmt::format("'{}' is not in the legend", ch));
            }
            const LegendEntry& entry = it->second;
            // Reads level.hasCircuit, so the circuit must have been read before this function is
            // called.
            CheckSwitchWired(file, ch, entry, level.hasCircuit);
            placements[ch].push_back(square);
            // The legend entry serves as a pattern: each square gets its own copy, which is then
            // told where it stands. An entry may hold a pad and a block, and both then share the
            // square.
            if (entry.pad) {
                level.pads.push_back(*entry.pad);
                level.pads.back().square = square;
            }
            if (entry.block) {
                level.blocks.push_back(*entry.block);
                level.blocks.back().square = square;
            }
        }
    }
    return placements;
}

// Tells each paired pad where its partner stands; the pairs are checked first.
void LinkPairs(const Drawing& map, const Legend& legend, const Placements& placements,
               LevelData& level) {
    // A pad does not store its symbol, so the symbol is read back from the map at the pad's
    // square. The lookups with at() and front() need the partner to be in the legend and on the
    // map, which is why CheckPairs has to run first.
    for (LevelPadEntry& pad : level.pads) {
        if (const auto other = legend.at(map.At(pad.square)).pair)
            pad.pair = placements.at(*other).front();
    }
}

// What a message calls the pads that turn a block aside, "a, b or c".
std::string TurningAside() {
    std::vector<std::string_view> names;
    for (const GadgetRow& row : kGadgetTable) {
        // Several rows of the table may share one word, so a word already in the list is skipped.
        if (row.place == GadgetPlace::Pad && row.turnsAside &&
            std::find(names.begin(), names.end(), row.one) == names.end())
            names.push_back(row.one);
    }
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With three names the separators are nothing, ", " and " or ", giving "a, b or c"; with
        // two names the result is "a or b".
        list += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
        list += names[i];
    }
    return list;
}

// The final level: one final piece, and a board its curtain can clear. The curtain pushes
// every block straight down, so from every floor square a block must slide into a curtain
// pad: nothing but floor on the way, and no pad that turns or carries a block off its
// column.
void CheckFinale(const std::filesystem::path& file, const Drawing& map, const Legend& legend,
                 const Placements& placements, const LevelData& level) {
    const std::string_view piece = NameOf(kFinalePad);
    std::vector<Square> pieces;
    for (const LevelPadEntry& pad : level.pads) {
        if (pad.kind == kFinalePad)
            pieces.push_back(pad.square);
    }
    if (pieces.size() > 1) {
        // Pads are in map order, so the one reported is the lower of the two, or the one further
        // right in the same row.
        const Square second = pieces[1];
        throw ContentError(file, map.firstLine + second.row, second.column + 1,
                           fmt::format("a level has one {} at most: this is its second", piece));
    }
    if (pieces.empty()) {
        // Without a final piece, curtain pads are refused if their symbol is drawn on the map. The
        // column check below does not apply to such a level.
        for (const auto& [symbol, entry] : legend) {
            if (entry.pad && entry.pad->curtain && placements.contains(symbol)) {
                Fail(file, *entry.source,
                     fmt::format("legend '{}' places curtain {}, but the level has no "
                                 "{}: only the final level's curtain fades them in",
                                 symbol, PadsTaking("curtain"), piece));
            }
        }
        return;
    }
    // The pointers lead into level.pads, which is not changed here. PlaceLegend puts at most one
    // pad on a square, so no entry overwrites another.
    std::map<std::pair<int, int>, const LevelPadEntry*> padAt;
    for (const LevelPadEntry& pad : level.pads)
        padAt[{pad.square.column, pad.square.row}] = &pad;
    // The pads the curtain may use: any of the kind its pads are, curtain or not.
    const auto isCurtainKind = [&](int column, int row) {
        const auto it = padAt.find({column, row});
        return it != padAt.end() && it->second->kind == CurtainPad();
    };
    const auto turnsAside = [&](int column, int row) {
        const auto it = padAt.find({column, row});
        return it != padAt.end() && PadTurnsAside(it->second->kind);
    };
    for (const Square& square : level.floor) {
        int row = square.row;
        if (isCurtainKind(square.column, row))
            continue;
        bool reached = false;
        // Rows count downwards, so this follows the push from the square below the start. With a
        // start in row 2 and a curtain-kind pad in row 4, it looks at rows 3 and 4 and succeeds; a
        // wall or a turning pad in row 3 ends the search and the level is refused. The pad on the
        // starting square itself is not tested for turning aside.
        for (++row; row < map.Height(); ++row) {
            const char ch = map.At(square.column, row);
            if (ch == kWall || ch == kOutside || turnsAside(square.column, row))
                break;
            if (isCurtainKind(square.column, row)) {
                reached = true;
                break;
            }
        }
        if (!reached) {
            throw ContentError(
                file, map.firstLine + square.row, square.column + 1,
                fmt::format("a block here would not reach a {} when the final "
                            "curtain pushes it down: give the column a curtain "
                            "{} at its foot, with only floor (no wall, {}) on "
                            "the way",
                            PadWord(CurtainPad()), PadWord(CurtainPad()), TurningAside()));
        }
    }
}

}  // namespace

// Squares are one unit wide with their centres at halves, and world y grows upwards while rows
// count down from the top. On a board 8 high, (2.5, 0.5) gives column 2, row 7. The result is not
// clamped: a point off the board gives a square off the board.
Square LevelData::SquareAt(engine::Vec3 world) const {
    const int x = static_cast<int>(engine::RoundHalfEven(world.x - 0.5f));
    const int y = static_cast<int>(engine::RoundHalfEven(world.y - 0.5f));
    return {x, height - 1 - y};
}

LevelData LoadLevelFile(const std::filesystem::path& file, int schemeCount) {
    std::error_code error;
    // The overloads taking an error_code report trouble through it instead of throwing, so a bad
    // path ends in a ContentError like other mistakes.
    if (!std::filesystem::is_regular_file(file, error)) {
        throw ContentError(file, std::filesystem::exists(file, error)
                                     ? "not a level file (a level file is a .toml file)"
                                     : "no such file");
    }
    // The size is checked before the file is read into memory. If it cannot be found out, reading
    // goes ahead and ParseLevel measures the text itself.
    if (const auto size = std::filesystem::file_size(file, error);
        !error && size > kMaxLevelFileBytes) {
        throw ContentError(file, fmt::format("the file is {} bytes; a level file is at most {} KiB",
                                             size, kMaxLevelFileBytes / 1024));
    }
    auto text = engine::ReadFile(file);
    if (!text)
        throw ContentError(file, "cannot read the level file");
    return ParseLevel(*text, file, schemeCount);
}

// Returns a sorted copy; `blocks` itself stays in map order. Bots go last, by their `order`, and
// the other blocks keep their places: bot 2, A, bot 1, B becomes A, B, bot 1, bot 2.
std::vector<LevelBlockEntry> LevelData::BlocksInSceneOrder() const {
    std::vector<LevelBlockEntry> ordered = blocks;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        const bool aBot = a.kind == BlockKind::Bot;
        const bool bBot = b.kind == BlockKind::Bot;
        if (aBot != bBot)
            return bBot;
        // Two blocks that are not bots compare as equal both ways, and the stable sort then leaves
        // them in map order, as it does bots of equal order.
        return aBot && a.order < b.order;
    });
    return ordered;
}

LevelData ParseLevel(std::string_view text, const std::filesystem::path& file, int schemeCount,
                     LevelUse use) {
    if (text.size() > kMaxLevelFileBytes) {
        throw ContentError(file, fmt::format("the file is {} bytes; a level file is at most {} KiB",
                                             text.size(), kMaxLevelFileBytes / 1024));
    }
    const toml::table root = ParseText(text, file);
    CheckKeys(
        file, root,
        {"guid", "name", "title", "scheme", "gadgets", "par", "badge", "map", "circuit", "legend"},
        "the level");

    LevelData level;
    level.file = file;
    level.reference = ReadReference(file, root, schemeCount, use);
    level.par = ReadPar(file, root);
    // The par is held in two places, the level and its reference, and both must agree.
    level.reference.par = level.par;
    const Legend legend = ReadLegend(file, root.get("legend"), level.reference);

    const Drawing map = ReadDrawing(text, file, root, "map");
    level.rows = map.rows;
    level.width = map.width;
    level.height = map.Height();
    if (root.contains("circuit")) {
        // Set when the key is present, even if the drawing wires no square, and before
        // PlaceLegend, which reads it. The map is passed along because the circuit must have its
        // number of rows and no longer ones.
        level.hasCircuit = true;
        level.circuit = WiredSquares(file, ReadDrawing(text, file, root, "circuit", &map), map);
    }

    const Placements placements = PlaceLegend(file, map, legend, level);
    CheckLimits(file, map, level);
    CheckClosedIn(file, map, level.floor);
    // CheckPairs must stay ahead of LinkPairs, which looks partners up without testing that they
    // exist.
    CheckPairs(file, legend, placements);
    LinkPairs(map, legend, placements, level);
    CheckLegendUsed(file, legend, placements);
    CheckFinale(file, map, legend, placements, level);
    if (level.floor.empty()) {
        Fail(file, *root.get("map"),
             "the map has no floor: draw the squares blocks slide on with '.' (or legend keys) "
             "inside the walls");
    }
    // A rule board may be a position that is no playable level, so it skips this check. The
    // warnings below are for LevelUse::Play alone.
    if (use != LevelUse::RuleBoard)
        CheckPlayable(file, *root.get("map"), map, legend, level);
    if (use == LevelUse::Play) {
        WarnVortexLoops(file, map, level);
        // root.get("circuit") is dereferenced without a test because hasCircuit is set only when
        // that key exists.
        if (level.hasCircuit)
            WarnUnswitchedCircuit(file, *root.get("circuit"), level);
    }
    return level;
}

}  // namespace glissade
