#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace glissade::stats {

// A level of the catalogue, as the report shows it.
struct CatalogueLevel {
    std::string name;   // the name a save game gives it
    std::string title;  // what the player sees
    int par = 0;        // moves of a shortest solution; 0 when the level gives none
};

class CatalogueError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The catalogue's levels in play order, from a data folder's catalogue.toml and the level
// files it names. Throws CatalogueError, naming the file.
std::vector<CatalogueLevel> ReadCatalogue(const std::filesystem::path& dataFolder);

}  // namespace glissade::stats
