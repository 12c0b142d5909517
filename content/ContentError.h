#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace glissade {

// A fault in a data file, told as "file:line:column: what is wrong" (line and column
// from 1; left out when unknown).
class ContentError : public std::runtime_error {
  public:
    ContentError(const std::filesystem::path& file, int line, int column, const std::string& what);
    ContentError(const std::filesystem::path& file, const std::string& what)
        : ContentError(file, 0, 0, what) {}
};

}  // namespace glissade
