// libFuzzer target: the level loader, from the text of a level file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/ContentError.h"
#include "content/LevelFile.h"

namespace {

// The shipped data/schemes.toml holds six schemes; a level naming a seventh is a fault the
// loader reports like any other.
constexpr int kSchemeCount = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const glissade::LevelData level = glissade::ParseLevel(text, "fuzz.toml", kSchemeCount);
        // What the scene builder relies on of a level the loader accepted.
        if (level.width <= 0 || level.height <= 0 ||
            level.rows.size() != static_cast<std::size_t>(level.height))
            __builtin_trap();
        for (const auto& row : level.rows) {
            if (row.size() != static_cast<std::size_t>(level.width))
                __builtin_trap();
        }
    } catch (const glissade::ContentError&) {
        // A bad level file is reported with its line: the normal outcome for most inputs.
    }
    return 0;
}
