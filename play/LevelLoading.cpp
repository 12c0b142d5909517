/*
 * Finds and reads the level a command names, which may be a file path, the plain name of a level
 * in the content folder or a level code. The command's loader reads the assets first, since they
 * give the content folder and the number of colour schemes that a level is read with. It then
 * tries a code, then a file, and for an unknown name builds a message with the closest names.
 * Content errors are printed there and become an empty result, while LoadNamedLevel lets them
 * through to its caller.
 */
#include "play/LevelLoading.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <tuple>

#include "content/ContentError.h"
#include "content/LevelCode.h"
#include "content/LevelSceneBuilder.h"

namespace glissade {

namespace {

constexpr std::size_t kMostSuggestions = 5;

// Each character goes in as unsigned char because tolower is undefined for negative values, which
// a plain char can hold for bytes outside ASCII.
std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Counts the fewest single-letter insertions, deletions and replacements that turn `a` into `b`,
// keeping one row of the usual table. After round i, row[j] is the distance between the first i
// letters of `a` and the first j of `b`. 'slid' and 'slide' are 1 apart; two swapped neighbours
// count as 2.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Still the previous round's value; it is saved because the next column needs it as
            // its diagonal once row[j] has been overwritten.
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0u : 1u)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The first range is cut to the shorter length, so the comparison cannot run past the end of `b`.
std::size_t CommonPrefix(const std::string& a, const std::string& b) {
    const auto [end, unused] =
        std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin());
    return static_cast<std::size_t>(end - a.begin());
}

// The names of the level files in the content folder, which are what a name may be.
std::vector<std::string> LevelNames(const GameAssets& assets) {
    std::vector<std::string> names;
    std::error_code error;
    // With an error code passed, a missing folder gives no entries, and so no suggestions, instead
    // of an exception.
    for (const auto& entry :
         std::filesystem::directory_iterator(assets.contentFolder / "levels", error)) {
        if (entry.path().extension() == ".toml")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Two names come out as 'a' or 'b', three as 'a', 'b' or 'c'; an empty list gives an empty text.
std::string Quoted(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " or " : ", ";
        text += "'" + names[i] + "'";
    }
    return text;
}

std::string UnknownLevelMessage(const GameAssets& assets, const std::string& levelOrFile) {
    // What looks like a path was meant as a file; a name near it would mislead.
    const std::filesystem::path asPath(levelOrFile);
    const bool path = asPath.has_parent_path() || asPath.extension() == ".toml";
    std::error_code error;
    // The error code keeps a failed lookup from throwing while the message is still being built.
    const auto status = std::filesystem::status(asPath, error);
    if (std::filesystem::exists(status)) {
        // It is there, but it is no file a level could be read from.
        return fmt::format(
            "'{}' is not a level file: it is {}\n'glissade levels' lists the levels; a level "
            "file is a .toml file",
            levelOrFile, std::filesystem::is_directory(status) ? "a folder" : "not a regular file");
    }
    std::string message = path ? fmt::format("no level file '{}'", levelOrFile)
                               : fmt::format("no level named '{}'", levelOrFile);
    const std::vector<std::string> near =
        path ? std::vector<std::string>() : NearNames(levelOrFile, LevelNames(assets));
    if (!near.empty())
        message += fmt::format("; did you mean {}?", Quoted(near));
    message += "\n'glissade levels' lists the levels; a level file may be given by its path";
    return message;
}

}  // namespace

// A name qualifies by any one of three tests: few enough edits, a shared beginning, or one text
// containing the other. A typed name of 8 letters allows 2 edits, one of 12 allows 3. Case is
// ignored in comparing, but the names come back as they were spelled.
std::vector<std::string> NearNames(const std::string& typed,
                                   const std::vector<std::string>& names) {
    const std::string wanted = Lowercase(typed);
    if (wanted.empty())
        return {};
    // A slip of a letter or two, more in a long name.
    const std::size_t slips = std::max<std::size_t>(2, wanted.size() / 4);
    // Ranked by how many edits the name is away, then by the length of the shared
    // beginning, then alphabetically.
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> found;
    for (const std::string& name : names) {
        const std::string lower = Lowercase(name);
        const std::size_t distance = EditDistance(wanted, lower);
        const std::size_t prefix = CommonPrefix(wanted, lower);
        // Both the typed text and a name found inside it need at least three letters, since
        // shorter pieces turn up in too many names.
        const bool part =
            wanted.size() >= 3 && (lower.find(wanted) != std::string::npos ||
                                   (lower.size() >= 3 && wanted.find(lower) != std::string::npos));
        // Typed text shorter than four letters must be the whole beginning of a name to pass by
        // prefix. The prefix is stored as its distance from the largest size, so that the
        // ascending sort puts longer shared beginnings first.
        if (distance <= slips || prefix >= std::min<std::size_t>(4, wanted.size()) || part)
            found.emplace_back(distance, std::string::npos - prefix, name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> near;
    for (std::size_t i = 0; i < found.size() && i < kMostSuggestions; ++i)
        near.push_back(std::get<2>(found[i]));
    return near;
}

// A regular file at the path as given wins over a level of the same name in the content folder.
std::optional<std::filesystem::path> FindLevelFile(const GameAssets& assets,
                                                   const std::string& levelOrFile) {
    const std::filesystem::path asGiven(levelOrFile);
    if (std::filesystem::is_regular_file(asGiven))
        return asGiven;
    // Only a plain name is looked up among the levels: a path stays a path (joined to the
    // folder, "/etc" would become "/etc.toml").
    if (levelOrFile.empty() || asGiven.has_parent_path() || asGiven.has_root_path())
        return std::nullopt;
    // The ending is appended as text and replaces nothing, so a name with a dot in it, such as
    // 'a.b', becomes 'a.b.toml'.
    const std::filesystem::path named = assets.contentFolder / "levels" / (levelOrFile + ".toml");
    if (std::filesystem::is_regular_file(named))
        return named;
    return std::nullopt;
}

LevelData LoadNamedLevel(const GameAssets& assets, const std::string& levelOrFile) {
    const std::optional<std::filesystem::path> file = FindLevelFile(assets, levelOrFile);
    if (!file) {
        throw ContentError(assets.contentFolder / "levels",
                           fmt::format("no level named '{}'", levelOrFile));
    }
    return LoadLevelFile(*file, static_cast<int>(assets.colorSchemeManager->colorSchemes.size()));
}

std::optional<GameAssets> LoadAssetsForCommand() {
    try {
        return LoadGameAssets(DefaultContentFolder());
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return std::nullopt;
    }
}

std::optional<CommandLevel> LoadLevelForCommand(const std::string& levelOrFile) {
    try {
        CommandLevel loaded;
        loaded.assets = LoadGameAssets(DefaultContentFolder());
        // A file whose name happens to start with the code prefix is still read as a file. A code
        // carries the level itself, so it needs no lookup, and the decoder gets only what follows
        // the prefix.
        if (levelOrFile.starts_with(kCodePrefix) &&
            !std::filesystem::is_regular_file(levelOrFile)) {
            loaded.level = DecodeLevelCode(
                std::string_view(levelOrFile).substr(kCodePrefix.size()),
                static_cast<int>(loaded.assets.colorSchemeManager->colorSchemes.size()));
            return loaded;
        }
        // Checked here although LoadNamedLevel looks again: the error thrown there has no
        // suggestions, and this message may.
        if (!FindLevelFile(loaded.assets, levelOrFile)) {
            fmt::print(stderr, "glissade: {}\n", UnknownLevelMessage(loaded.assets, levelOrFile));
            return std::nullopt;
        }
        loaded.level = LoadNamedLevel(loaded.assets, levelOrFile);
        return loaded;
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return std::nullopt;
    }
}

// The builder keeps references, not copies, so `assets` and `level` must outlive every load of
// this scene, reloads included. The scene has to be registered before it is loaded by its index.
void StartLevelScene(engine::Engine& engine, const GameAssets& assets, const LevelData& level) {
    engine.RegisterScene(
        kFirstLevelBuildIndex, level.reference.levelName,
        [&assets, &level](engine::Scene& scene) { BuildLevelScene(scene, level, assets); });
    engine.LoadSceneNow(kFirstLevelBuildIndex);
}

}  // namespace glissade
