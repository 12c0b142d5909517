#include "content/ContentError.h"

#include <fmt/format.h>

#include "engine/core/Printable.h"

namespace glissade {

namespace {

std::string Located(const std::filesystem::path& file, int line, int column,
                    const std::string& what) {
    if (line <= 0)
        return fmt::format("{}: {}", file.string(), what);
    if (column <= 0)
        return fmt::format("{}:{}: {}", file.string(), line, what);
    return fmt::format("{}:{}:{}: {}", file.string(), line, column, what);
}

// The file's name and the fault quote what the file holds (its keys, its values), so the
// whole line is shown printably.
std::string Describe(const std::filesystem::path& file, int line, int column,
                     const std::string& what) {
    return engine::Printable(Located(file, line, column, what));
}

}  // namespace

ContentError::ContentError(const std::filesystem::path& file, int line, int column,
                           const std::string& what)
    : std::runtime_error(Describe(file, line, column, what)) {}

}  // namespace glissade
