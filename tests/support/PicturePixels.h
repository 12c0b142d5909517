#pragma once

// Reading the pictures the game paints: a picture by name, and its pixels' channels.

#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/render/Image.h"

namespace glissade::testing {

// The picture registered as `name`; a missing one fails the test with its name.
inline const engine::Image& RequirePicture(const engine::PictureRegistry& registry,
                                           const std::string& name) {
    const engine::Image* image = registry.Find(name);
    if (!image)
        throw std::runtime_error("missing picture " + name);
    return *image;
}

// One channel (0 red ... 3 alpha) of the pixel at column x, row y (row 0 at the top).
inline int Channel(const engine::Image& image, int x, int y, int channel) {
    return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)) *
                          4 +
                      static_cast<std::size_t>(channel)];
}
inline int Alpha(const engine::Image& image, int x, int y) {
    return Channel(image, x, y, 3);
}
// Pictures are painted in greys: the red channel is the shade.
inline int Shade(const engine::Image& image, int x, int y) {
    return Channel(image, x, y, 0);
}

}  // namespace glissade::testing
