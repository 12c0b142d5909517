#include "engine/core/StableRandom.h"

#include <limits>

namespace engine {

int StableRandom::Range(int from, int to) {
    if (to <= from)
        return from;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(to) - from) + 1;  // at most 2^32
    constexpr std::uint64_t kOutputs = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
    // The largest multiple of span that the output covers; draws above it would favour the
    // low numbers, so they are drawn again.
    const std::uint64_t limit = kOutputs - kOutputs % span;
    std::uint64_t drawn = Next();
    while (drawn >= limit)
        drawn = Next();
    return static_cast<int>(static_cast<std::int64_t>(from) +
                            static_cast<std::int64_t>(drawn % span));
}

}  // namespace engine
