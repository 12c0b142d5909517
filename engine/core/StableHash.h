#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// FNV-1a over the bytes of `text`, 32 bits. Unlike std::hash, whose values are the
// standard library's own business, it gives the same number for the same text on every
// build and every machine, so whatever is seeded from a name stays put across releases.
constexpr std::uint32_t StableHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace engine
