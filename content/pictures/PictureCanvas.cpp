/*
 * Allocates a picture as transparent RGBA bytes and converts shader colours into them; Paint calls
 * Store for each pixel, and must run before Finish moves the image out.
 */
#include "content/pictures/PictureCanvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace glissade {

namespace {

std::uint8_t ToByte(float channel) {
    // Clamping first keeps the cast from wrapping; 0.5 becomes 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

int PixelCount(float units, float pixelsPerUnit) {
    // A sliver of 0.001 units at 128 pixels a unit rounds to 0, so it still gets one pixel.
    return std::max(1, static_cast<int>(std::lround(units * pixelsPerUnit)));
}

}  // namespace

PictureCanvas::PictureCanvas(float widthUnits, float heightUnits, float pixelsPerUnit)
    : image_(std::make_shared<engine::Image>()) {
    // Written as negated tests so that NaN, which fails every comparison, is rejected too.
    if (!(widthUnits > 0) || !(heightUnits > 0) || !(pixelsPerUnit > 0))
        throw std::invalid_argument("a picture needs a positive size and resolution");
    image_->pixelsPerUnit = pixelsPerUnit;
    image_->width = PixelCount(widthUnits, pixelsPerUnit);
    image_->height = PixelCount(heightUnits, pixelsPerUnit);
    image_->rgba.assign(
        static_cast<std::size_t>(image_->width) * static_cast<std::size_t>(image_->height) * 4, 0);
    // The centre follows the rounded pixel size, so that shapes stay centred exactly.
    halfSize_ = {static_cast<float>(image_->width) / pixelsPerUnit * 0.5f,
                 static_cast<float>(image_->height) / pixelsPerUnit * 0.5f};
}

// Row 0 is the picture's top, since Paint pairs it with the highest y.
void PictureCanvas::Store(int x, int y, engine::Color color) {
    std::uint8_t* pixel = image_->Pixel(x, y);
    pixel[0] = ToByte(color.r);
    pixel[1] = ToByte(color.g);
    pixel[2] = ToByte(color.b);
    pixel[3] = ToByte(color.a);
}

}  // namespace glissade
