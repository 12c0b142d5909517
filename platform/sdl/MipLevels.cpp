#include "platform/sdl/MipLevels.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/Resample.h"

namespace platform {

namespace {

float Scale(int level) {
    return std::exp2(-static_cast<float>(level) / kMipStepsPerOctave);
}

int Side(int side, int level) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * Scale(level))));
}

// The last version whose shorter side is still at least kMipSmallestSide (0 for a picture
// smaller than that).
int LastLevel(const engine::Image& picture) {
    const int shorter = std::min(picture.width, picture.height);
    int level = 0;
    while (Side(shorter, level + 1) >= kMipSmallestSide)
        ++level;
    return level;
}

}  // namespace

int MipLevelFor(const engine::Image& picture, float minification) {
    if (!(minification > 1))
        return 0;
    // A hair of slack, so that a picture drawn exactly at a version's size takes it.
    const float steps = std::floor(std::log2(minification) * kMipStepsPerOctave + 1e-3f);
    return std::clamp(static_cast<int>(steps), 0, LastLevel(picture));
}

engine::Image MipLevel(const engine::Image& picture, int level) {
    if (level <= 0)
        return picture;
    return Resample(picture, Side(picture.width, level), Side(picture.height, level));
}

}  // namespace platform
