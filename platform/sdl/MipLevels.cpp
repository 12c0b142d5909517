/*
 * Builds a chain of ever smaller copies of a picture, starting with the picture itself, each
 * further level averaged from blocks of two by two pixels of the one before.
 */
#include "platform/sdl/MipLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

constexpr int kSmallestSide = 4;

engine::Image Half(const engine::Image& source) {
    engine::Image half;
    // Rounded up so that an odd last column or row is kept: 5 pixels become 3.
    half.width = std::max(1, (source.width + 1) / 2);
    half.height = std::max(1, (source.height + 1) / 2);
    // Uses the real ratio of the widths, 3/5 for a width of 5, so that the level still covers the
    // same width in units.
    half.pixelsPerUnit =
        source.pixelsPerUnit * static_cast<float>(half.width) / static_cast<float>(source.width);
    half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) *
                     4);
    // Coordinates past the edge repeat the last column or row: at width 5, output column 2 reads
    // columns 4 and 5, and 5 becomes 4.
    const auto at = [&](int x, int y) {
        x = std::min(x, source.width - 1);
        y = std::min(y, source.height - 1);
        return source.rgba.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width) +
                static_cast<std::size_t>(x)) *
                   4;
    };
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            const std::uint8_t* four[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y),
                                           at(2 * x, 2 * y + 1), at(2 * x + 1, 2 * y + 1)};
            float alpha = 0;
            float weighted[3] = {0, 0, 0};
            float plain[3] = {0, 0, 0};
            for (const std::uint8_t* p : four) {
                alpha += p[3];
                for (int c = 0; c < 3; ++c) {
                    weighted[c] += static_cast<float>(p[c]) * p[3];
                    plain[c] += p[c];
                }
            }
            // Colours are averaged by coverage, so that the clear pixels round a shape do
            // not darken its edge.
            std::uint8_t* out = half.rgba.data() + (static_cast<std::size_t>(y) *
                                                        static_cast<std::size_t>(half.width) +
                                                    static_cast<std::size_t>(x)) *
                                                       4;
            for (int c = 0; c < 3; ++c) {
                // One opaque pixel of value 200 among three clear black ones gives 200, where a
                // plain average would give 50. A wholly clear block has no coverage to divide by
                // and takes the plain average.
                const float value = alpha > 0 ? weighted[c] / alpha : plain[c] / 4;
                out[c] = static_cast<std::uint8_t>(std::lround(value));
            }
            out[3] = static_cast<std::uint8_t>(std::lround(alpha / 4));
        }
    }
    return half;
}

}  // namespace

std::vector<engine::Image> MipLevels(const engine::Image& picture) {
    std::vector<engine::Image> levels{picture};
    // A 20 by 16 picture gains levels of 10 by 8 and 5 by 4, then stops because the shorter side
    // is under 8. A picture that starts below 8 on a side yields only itself.
    while (std::min(levels.back().width, levels.back().height) >= 2 * kSmallestSide)
        levels.push_back(Half(levels.back()));
    return levels;
}

}  // namespace platform
