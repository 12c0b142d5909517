/*
 * Builds the level list from a data folder by reading the catalogue file and then one TOML file
 * for each entry, in the listed order. The first unusable file or entry ends the reading with an
 * error, so a caller gets the whole list or none.
 */
#include "stats/LevelCatalogue.h"

#include <toml++/toml.h>

namespace glissade::stats {

namespace {

toml::table Parse(const std::filesystem::path& file) {
    // With an error code, a path that cannot be examined counts as missing instead of throwing a
    // filesystem error.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw CatalogueError(file.string() + ": no such file");
    try {
        return toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
        throw CatalogueError(file.string() + ":" + std::to_string(e.source().begin.line) + ": " +
                             std::string(e.description()));
    }
}

}  // namespace

std::vector<CatalogueLevel> ReadCatalogue(const std::filesystem::path& dataFolder) {
    const std::filesystem::path catalogueFile = dataFolder / "catalogue.toml";
    const toml::table catalogue = Parse(catalogueFile);
    const toml::array* names = catalogue["levels"].as_array();
    if (!names)
        throw CatalogueError(catalogueFile.string() + ": no 'levels' list");
    std::vector<CatalogueLevel> levels;
    for (const toml::node& node : *names) {
        const std::optional<std::string> file = node.value<std::string>();
        // Slashes and leading dots are refused, so an entry such as `../x` cannot lead out of the
        // levels folder.
        if (!file || file->empty() || file->find('/') != std::string::npos ||
            file->starts_with('.'))
            throw CatalogueError(catalogueFile.string() + ": a level entry is no file name");
        const std::filesystem::path levelFile = dataFolder / "levels" / (*file + ".toml");
        const toml::table level = Parse(levelFile);
        CatalogueLevel entry;
        // A missing title falls back to the name, and a missing name to the file name.
        entry.name = level["name"].value_or(*file);
        entry.title = level["title"].value_or(entry.name);
        entry.par = static_cast<int>(level["par"].value_or(std::int64_t{0}));
        levels.push_back(std::move(entry));
    }
    return levels;
}

}  // namespace glissade::stats
