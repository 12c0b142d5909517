/*
 * Multiplies a pattern into a tile one pixel at a time, reading the pattern at the place the
 * tile's cell takes in it. A cell is measured in whole pattern pixels, the same way for the period
 * and for the composed tile, so that cells a period apart come out alike.
 */
#include "platform/sdl/PatternedTile.h"

#include <cmath>
#include <numeric>

namespace platform {

namespace {

// The tile's width and height in pattern pixels.
int Across(int tilePixels, float tilePixelsPerUnit, float patternPixelsPerUnit) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(tilePixels) *
                                                    patternPixelsPerUnit / tilePixelsPerUnit)));
}

// The remainder moved into 0 to size - 1, as C++ gives a negative one for a negative value: -32 in
// 48 becomes 16.
int Wrap(long value, int size) {
    const long m = value % size;
    return static_cast<int>(m < 0 ? m + size : m);
}

}  // namespace

PatternPeriod Period(const engine::Image& tile, const engine::Image& pattern) {
    if (tile.width <= 0 || tile.height <= 0 || pattern.width <= 0 || pattern.height <= 0)
        return {};
    const int w = Across(tile.width, tile.pixelsPerUnit, pattern.pixelsPerUnit);
    const int h = Across(tile.height, tile.pixelsPerUnit, pattern.pixelsPerUnit);
    // The smallest number of tiles that spans whole patterns: a pattern 48 wide and a tile 32
    // across give 48 / gcd(48, 32) = 3 tiles, which is 96 pixels or two patterns.
    return {pattern.width / std::gcd(pattern.width, w),
            pattern.height / std::gcd(pattern.height, h)};
}

engine::Image Compose(const engine::Image& tile, const engine::Image& pattern, int column,
                      int row) {
    engine::Image out = tile;
    if (pattern.width <= 0 || pattern.height <= 0 || tile.width <= 0 || tile.height <= 0)
        return out;
    const int w = Across(tile.width, tile.pixelsPerUnit, pattern.pixelsPerUnit);
    const int h = Across(tile.height, tile.pixelsPerUnit, pattern.pixelsPerUnit);
    const float scale = pattern.pixelsPerUnit / tile.pixelsPerUnit;
    for (int y = 0; y < tile.height; ++y) {
        // Image rows run downwards, cells upwards: the cell above ends where this begins.
        const long py = static_cast<long>(std::floor((static_cast<float>(y) + 0.5f) * scale)) -
                        static_cast<long>(row) * h;
        const int patternRow = Wrap(py, pattern.height);
        for (int x = 0; x < tile.width; ++x) {
            const long px = static_cast<long>(std::floor((static_cast<float>(x) + 0.5f) * scale)) +
                            static_cast<long>(column) * w;
            const std::size_t p =
                (static_cast<std::size_t>(patternRow) * static_cast<std::size_t>(pattern.width) +
                 static_cast<std::size_t>(Wrap(px, pattern.width))) *
                4;
            const float strength = pattern.rgba[p + 3] / 255.0f;
            std::uint8_t* pixel = out.Pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                const float grey = pattern.rgba[p + static_cast<std::size_t>(c)] / 255.0f;
                // With strength 0.5 and grey 0.2 the factor is 0.6; a clear pattern pixel gives 1
                // and leaves the tile as it is.
                const float factor = 1 - strength * (1 - grey);
                pixel[c] = static_cast<std::uint8_t>(std::lround(pixel[c] * factor));
            }
        }
    }
    return out;
}

}  // namespace platform
