/*
 * Paints the icon from signed distances instead of stored artwork. At each point the canvas asks
 * for, a shape's distance becomes a coverage, and Over lays its colour on what is there so far.
 * The order of those calls is the stacking order: ground, trail, block, arrow, ring.
 */
#include "content/pictures/AppIconPicture.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"

namespace glissade {

namespace {

// `top` over `under`, both straight colours, `top` covering `coverage` of the pixel.
engine::Color Over(engine::Color under, engine::Color top, float coverage) {
    const float a = top.a * coverage;
    const float out = a + under.a * (1 - a);
    // Two clear layers would make the division below 0 / 0.
    if (out <= 0)
        return engine::Color::Clear();
    // Weights by alpha, then divides it out again. Opaque red at coverage 0.5 over clear gives a =
    // out = 0.5 and red 1 * 0.5 / 0.5 = 1, so soft edges keep their full colour.
    const auto mix = [&](float t, float u) { return (t * a + u * under.a * (1 - a)) / out; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), out};
}

}  // namespace

std::shared_ptr<const engine::Image> AppIconPicture(int side, const AppIconColours& colours,
                                                    bool maskable) {
    if (side < 16)
        throw std::invalid_argument("an icon is at least 16 pixels square");
    // The icon is one unit square, its centre at the origin.
    PictureCanvas canvas(1, 1, static_cast<float>(side));
    const float pixel = canvas.PixelSize();
    // The marks' scale: the maskable icon keeps them in the launcher's safe circle.
    const float k = maskable ? 0.8f : 0.86f;
    const engine::Vec2 blockCentre{-0.17f * k, 0};
    const float blockHalf = 0.2f * k;
    const engine::Vec2 ringCentre{0.27f * k, 0};
    const std::array<engine::Vec2, 3> chevron{
        blockCentre + engine::Vec2{-0.06f * k, 0.1f * k},
        blockCentre + engine::Vec2{0.06f * k, 0},
        blockCentre + engine::Vec2{-0.06f * k, -0.1f * k},
    };
    canvas.Paint([&](engine::Vec2 p) {
        engine::Color colour = engine::Color::Clear();
        // A distance of -1 is deep inside at every point, so the maskable ground has no edge.
        const float ground = maskable ? -1.0f : sdf::RoundedBox(p, {0.47f, 0.47f}, 0.1f);
        colour = Over(colour, colours.ground, sdf::Coverage(ground, pixel));
        // The block's trail: the way it came, fading out to the left.
        for (int i = 0; i < 3; ++i) {
            const float y = (static_cast<float>(i) - 1) * 0.12f * k;
            // The rounded left end reaches x = -0.462k, which is about -0.37 when maskable.
            const float streak = sdf::Segment(p, {-0.44f * k, y}, {-0.4f * k, y}) - 0.022f * k;
            engine::Color faint = colours.block;
            faint.a *= 0.45f;
            colour = Over(colour, faint, sdf::Coverage(streak, pixel));
        }
        const float block =
            sdf::RoundedBox(p - blockCentre, {blockHalf, blockHalf}, 0.2f * blockHalf * 2);
        colour = Over(colour, colours.block, sdf::Coverage(block, pixel));
        // The minimum joins both strokes into one shape, so a translucent arrow colour does not
        // double up at the tip.
        const float arrow = std::min(sdf::Segment(p, chevron[0], chevron[1]),
                                     sdf::Segment(p, chevron[1], chevron[2])) -
                            0.032f * k;
        colour = Over(colour, colours.arrow, sdf::Coverage(arrow, pixel));
        const float ring = sdf::Ring(p - ringCentre, 0.12f * k, 0.04f * k);
        colour = Over(colour, colours.target, sdf::Coverage(ring, pixel));
        return colour;
    });
    return canvas.Finish();
}

}  // namespace glissade
