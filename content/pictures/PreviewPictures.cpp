/*
 * Gives a preview's tile-shaped variant its name, and rounds a finished preview by scaling pixel
 * alpha with how much of each pixel a rounded box covers.
 */
#include "content/pictures/PreviewPictures.h"

#include <algorithm>
#include <cmath>

#include "content/pictures/Sdf.h"

namespace glissade {

std::string TilePreviewName(const std::string& previewName) {
    return "tile-" + previewName;
}

void RoundPreviewCorners(engine::Image& image, float cornerFraction) {
    if (image.width <= 0 || image.height <= 0)
        return;
    // In pixels, from the picture's centre.
    const engine::Vec2 half{static_cast<float>(image.width) / 2,
                            static_cast<float>(image.height) / 2};
    // Capped at half the shorter side, so the corners never overlap: width 200 at 0.08 gives
    // radius 16.
    const float radius = std::clamp(cornerFraction * static_cast<float>(image.width), 0.0f,
                                    std::min(half.x, half.y));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const engine::Vec2 p{static_cast<float>(x) + 0.5f - half.x,
                                 static_cast<float>(y) + 0.5f - half.y};
            const float coverage = sdf::Coverage(sdf::RoundedBox(p, half, radius), 1);
            if (coverage >= 1)
                continue;
            std::uint8_t& alpha = image.Pixel(x, y)[3];
            // Multiplied, not set, so transparent pixels stay so: alpha 200 at half coverage
            // becomes 100. Colour is untouched.
            alpha = static_cast<std::uint8_t>(std::lround(alpha * coverage));
        }
    }
}

}  // namespace glissade
