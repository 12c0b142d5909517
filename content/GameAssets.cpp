/*
 * Finds the folder of game data and reads the settings, colour schemes, patterns and links in it.
 * The loaders share one pattern: parse the file, refuse unknown keys, then copy values across,
 * checking them on the way and reporting a bad one at its place in the file. LoadGameAssets runs
 * them in turn and holds each result behind a shared pointer to const, so its users can share it
 * but not change it through that pointer. The first fault throws and ends the load.
 */
#include "content/GameAssets.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include <cstdlib>
#include <system_error>

#include "content/TomlReading.h"
#include "content/pictures/PatternPictures.h"

namespace glissade {

using namespace toml_reading;

namespace {

// The folder of the running program, empty when /proc/self/exe cannot be read.
std::filesystem::path ProgramFolder() {
    // With an error_code the call reports failure here instead of throwing, so a system without
    // /proc just gets the empty path.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// Whether `folder` is the build folder this program was built in, or inside it.
bool InBuildFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // Symbolic links are resolved because /proc/self/exe also gives a resolved path; otherwise the
    // same folder reached by two routes would not match.
    const std::filesystem::path build =
        std::filesystem::weakly_canonical(GLISSADE_BUILD_DIR, error);
    if (error)
        return false;
    // Compared part by part, not as a text prefix: from /a/build, the folder /a/build/tests is
    // "tests" and the build folder itself is ".", but /a/build-old is "../build-old" and so lies
    // outside. An empty result means that no relative path exists.
    const std::filesystem::path relative = folder.lexically_relative(build);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

// The places are tried in a fixed order: the environment variable, the installed data, then the
// source tree. The result may be a folder that does not exist; that shows when the first file is
// read.
std::filesystem::path DefaultContentFolder() {
    // A variable that is set but empty counts as not set. A folder given this way is taken as it
    // stands, with no look at the disk.
    if (const char* folder = std::getenv("GLISSADE_CONTENT"); folder && *folder)
        return folder;
    const std::filesystem::path programFolder = ProgramFolder();
    if (programFolder.empty())  // no /proc: nothing to go by but the build's own data
        return GLISSADE_SOURCE_CONTENT_DIR;
    // Installed: bin/glissade beside share/glissade, wherever the prefix was moved to.
    const std::filesystem::path installed =
        (programFolder / GLISSADE_INSTALLED_CONTENT_FROM_BINDIR).lexically_normal();
    // An error while looking, such as a missing parent folder, counts as "not a directory" and
    // does not throw.
    std::error_code error;
    if (std::filesystem::is_directory(installed, error))
        return installed;
    // Not installed: a program (or test) of the build folder reads the source tree's data.
    // An installed program never does, so a package missing its data fails, naming where
    // the data should be.
    if (InBuildFolder(programFolder))
        return GLISSADE_SOURCE_CONTENT_DIR;
    return installed;
}

// All five values are required; there is no falling back on defaults.
InteractionSettings LoadInteractionSettings(const std::filesystem::path& file) {
    const toml::table root = ParseFile(file);
    CheckKeys(file, root,
              {"minimumDragDistance", "dragAcceleration", "dragMaximumVelocity",
               "dragMinimumVelocity", "dragDeceleration"},
              "the interaction settings");
    InteractionSettings settings;
    auto read = [&](std::string_view key, float& into) {
        const double value = RequireNumber(file, root, key);
        // Written as "not above 0" so that a NaN, which TOML can hold, is refused as well: `value
        // <= 0` is false for NaN and would let it through.
        if (!(value > 0))
            Fail(file, *root.get(key), fmt::format("'{}' must be above 0", key));
        into = static_cast<float>(value);
    };
    read("minimumDragDistance", settings.minimumDragDistance);
    read("dragAcceleration", settings.dragAcceleration);
    read("dragMaximumVelocity", settings.dragMaximumVelocity);
    read("dragMinimumVelocity", settings.dragMinimumVelocity);
    read("dragDeceleration", settings.dragDeceleration);
    // Needs both velocities, so it waits until all are read. Equal values pass and give a single
    // fixed speed limit.
    if (settings.dragMinimumVelocity > settings.dragMaximumVelocity) {
        Fail(file, *root.get("dragMinimumVelocity"),
             "'dragMinimumVelocity' must not exceed 'dragMaximumVelocity'");
    }
    return settings;
}

ColorSchemeManager LoadColorSchemes(const std::filesystem::path& file) {
    const toml::table root = ParseFile(file);
    CheckKeys(file, root, {"scheme"}, "the scheme list");
    const toml::array* list = root["scheme"].as_array();
    if (!list || list->empty()) {
        throw ContentError(file, "expected one or more [[scheme]] tables");
    }
    ColorSchemeManager manager;
    for (const toml::node& node : *list) {
        const toml::table* table = node.as_table();
        if (!table)
            Fail(file, node, "each scheme must be a table");
        // Colours the file leaves out keep the defaults of ColorScheme.
        ColorScheme scheme;
        scheme.Name = RequireString(file, *table, "name");
        // CheckKeys is not used on these tables: the names allowed are those in
        // kColorSchemeFields, searched below for every key but the name.
        for (const auto& [key, value] : *table) {
            if (key.str() == "name")
                continue;
            const ColorSchemeField* field = nullptr;
            for (const auto& f : kColorSchemeFields) {
                if (key.str() == f.name)
                    field = &f;
            }
            if (!field) {
                Fail(file, value,
                     fmt::format("unknown colour '{}' in scheme '{}'", key.str(), scheme.Name));
            }
            // The field entry holds a pointer to a member, so this one line sets whichever colour
            // the key named. A colour added to kColorSchemeFields can be read with no change here.
            scheme.*(field->member) = ParseColor(file, value);
        }
        manager.colorSchemes.push_back(std::move(scheme));
    }
    return manager;
}

PatternSchemeManager LoadPatternSchemes(const std::filesystem::path& file) {
    const toml::table root = ParseFile(file);
    CheckKeys(file, root, {"pattern"}, "the pattern list");
    const toml::array* list = root["pattern"].as_array();
    if (!list || list->empty())
        throw ContentError(file, "expected one or more [[pattern]] tables");
    // Fetched once before the loop, as the known names are the same for every pattern.
    const std::vector<std::string> floors = FloorPatternNames();
    const std::vector<std::string> walls = WallPatternNames();
    // A picture name must be one the game paints for that surface, or empty (plain).
    auto picture = [&](const toml::table& table, std::string_view key,
                       const std::vector<std::string>& known) {
        // A missing key and an empty string both come out as "", and both mean plain. A name that
        // is not empty must have come from the file, so the key is sure to be there when the error
        // below looks it up.
        std::string name = OptionalString(file, table, key, "");
        if (!name.empty() && std::find(known.begin(), known.end(), name) == known.end()) {
            Fail(file, *table.get(key),
                 fmt::format("unknown {} pattern '{}' (known: {})", key, name,
                             fmt::join(known, ", ")));
        }
        return name;
    };
    PatternSchemeManager manager;
    for (const toml::node& node : *list) {
        const toml::table* table = node.as_table();
        if (!table)
            Fail(file, node, "each pattern must be a table");
        CheckKeys(file, *table, {"name", "floor", "wall", "block"}, "a pattern");
        PatternScheme scheme;
        scheme.Name = RequireString(file, *table, "name");
        scheme.floorPattern = picture(*table, "floor", floors);
        scheme.wallPattern = picture(*table, "wall", walls);
        scheme.blockPattern = OptionalString(file, *table, "block", "");
        manager.patternSchemes.push_back(std::move(scheme));
    }
    return manager;
}

MakerLinks LoadMakerLinks(const std::filesystem::path& file) {
    using namespace toml_reading;
    const toml::table root = ParseFile(file);
    CheckKeys(file, root, {"instagram", "support"}, "the links");
    MakerLinks links;
    links.instagramPage = RequireString(file, root, "instagram");
    links.supportAddress = RequireString(file, root, "support");
    // The scheme must be written in lower case, as the prefix is compared exactly. Spaces, line
    // breaks, quotes and angle brackets are refused because they could end the address early where
    // it is put into other text.
    if (!links.instagramPage.starts_with("https://") ||
        links.instagramPage.find_first_of(" \t\r\n\"<>") != std::string::npos) {
        Fail(file, *root.get("instagram"), "instagram must be an https:// address");
    }
    // A bare address: nothing in it may add to the mail link (a query, another recipient).
    const std::string& mail = links.supportAddress;
    const auto at = mail.find('@');
    // There must be one '@' with text on both sides. In a text of five characters with '@' last,
    // `at` is 4 and at + 1 equals the size, so it is refused. The npos test has to stand first:
    // the later tests do arithmetic on `at` and mean something only once it has been found.
    if (at == std::string::npos || at == 0 || at + 1 == mail.size() ||
        mail.find('@', at + 1) != std::string::npos ||
        mail.find_first_of(" \t\r\n?&#%,;:<>\"\\/") != std::string::npos) {
        Fail(file, *root.get("support"), "support must be a plain mail address");
    }
    return links;
}

// The folder is kept with the assets, so that the catalogue and level files are later read from
// the same place as these settings.
GameAssets LoadGameAssets(const std::filesystem::path& contentFolder) {
    GameAssets assets;
    assets.contentFolder = contentFolder;
    assets.interactionSettings = std::make_shared<const InteractionSettings>(
        LoadInteractionSettings(contentFolder / "interaction.toml"));
    assets.colorSchemeManager = std::make_shared<const ColorSchemeManager>(
        LoadColorSchemes(contentFolder / "schemes.toml"));
    assets.patternSchemeManager = std::make_shared<const PatternSchemeManager>(
        LoadPatternSchemes(contentFolder / "patterns.toml"));
    assets.makerLinks =
        std::make_shared<const MakerLinks>(LoadMakerLinks(contentFolder / "links.toml"));
    return assets;
}

}  // namespace glissade
