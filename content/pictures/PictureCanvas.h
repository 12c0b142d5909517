#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace glissade {

// One picture being painted. Shaders see points in world units with the origin at the
// picture's centre and y up, and the size of a pixel in the same units, so shapes are
// described by their size in the game rather than by pixel counts.
class PictureCanvas {
  public:
    // One world unit is this many pixels: a unit square is drawn crisp on a 1080 x 1920
    // phone showing a board about eight squares wide.
    static constexpr float kPixelsPerUnit = 128;

    PictureCanvas(float widthUnits, float heightUnits, float pixelsPerUnit = kPixelsPerUnit);

    // Half the picture's width and height in world units.
    engine::Vec2 HalfSize() const { return halfSize_; }
    float PixelSize() const { return 1 / image_->pixelsPerUnit; }

    // Sets every pixel from shader(point), a straight (not premultiplied) colour.
    template <class Shader>
    void Paint(Shader&& shader) {
        const float pixel = PixelSize();
        for (int y = 0; y < image_->height; ++y) {
            const float py = halfSize_.y - (static_cast<float>(y) + 0.5f) * pixel;
            for (int x = 0; x < image_->width; ++x) {
                const float px = (static_cast<float>(x) + 0.5f) * pixel - halfSize_.x;
                Store(x, y, shader(engine::Vec2{px, py}));
            }
        }
    }

    std::shared_ptr<const engine::Image> Finish() { return std::move(image_); }

  private:
    void Store(int x, int y, engine::Color color);

    std::shared_ptr<engine::Image> image_;
    engine::Vec2 halfSize_;
};

}  // namespace glissade
