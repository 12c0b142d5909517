// libFuzzer target: the level code reader, from what a player pastes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/ContentError.h"
#include "content/LevelCode.h"
#include "content/LevelFile.h"

namespace {

// The shipped data/schemes.toml holds six schemes.
constexpr int kSchemeCount = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    glissade::LevelData level;
    try {
        level = glissade::DecodeLevelCode(text, kSchemeCount);
    } catch (const glissade::ContentError&) {
        return 0;  // refused with its message: the normal outcome for most inputs
    }
    // A level taken from a code is one the game can play, and its own code gives it back.
    if (level.width <= 0 || level.height <= 0 || level.floor.empty())
        __builtin_trap();
    try {
        const std::string again = glissade::EncodeLevelCode(level);
        const glissade::LevelData back = glissade::DecodeLevelCode(again, kSchemeCount);
        if (glissade::EncodeLevelCode(back) != again)
            __builtin_trap();
    } catch (const glissade::ContentError&) {
        __builtin_trap();
    }
    return 0;
}
