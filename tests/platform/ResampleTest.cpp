/*
 * Resamples tiny hand-made pictures and compares single channels with values worked out by hand,
 * for shrinking, enlarging, and sizes or buffers that do not fit.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/sdl/Resample.h"

namespace {

// Size and bytes are set independently, so a test can also build a picture whose buffer is too
// short.
engine::Image Picture(int width, int height, std::initializer_list<std::uint8_t> rgba) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba = rgba;
    return image;
}

std::vector<int> Channel(const engine::Image& image, int channel) {
    std::vector<int> values;
    for (std::size_t i = static_cast<std::size_t>(channel); i < image.rgba.size(); i += 4)
        values.push_back(image.rgba[i]);
    return values;
}

TEST(Resample, SmallerAveragesWhatEachPixelCovers) {
    // Two opaque columns, two clear ones.
    engine::Image half =
        Picture(4, 2, {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0,
                       255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0});
    const engine::Image two = platform::Resample(half, 2, 1);
    EXPECT_EQ(two.width, 2);
    EXPECT_EQ(two.height, 1);
    EXPECT_EQ(Channel(two, 3), (std::vector<int>{255, 0}));
    const engine::Image one = platform::Resample(half, 1, 1);
    // Four of the eight pixels are opaque: 255 / 2 = 127.5, rounded up.
    EXPECT_EQ(Channel(one, 3), (std::vector<int>{128}));
    EXPECT_EQ(Channel(one, 0), (std::vector<int>{255})) << "the clear half does not darken it";

    // Three pixels into two: each covers one and a half.
    const engine::Image ramp = platform::Resample(
        Picture(3, 1, {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255}), 2, 1);
    // Left: (0 + 90 / 2) / 1.5 = 30. Right: (90 / 2 + 180) / 1.5 = 150.
    EXPECT_EQ(Channel(ramp, 0), (std::vector<int>{30, 150}));
}

TEST(Resample, LargerInterpolatesBetweenTheNearestPixels) {
    const engine::Image wide =
        platform::Resample(Picture(2, 1, {0, 0, 0, 255, 255, 255, 255, 255}), 4, 1);
    // The new pixel centres fall at -0.25, 0.25, 0.75 and 1.25 in source pixels. The outer two
    // take the end values; the inner two mix 0 and 255 by quarters.
    EXPECT_EQ(Channel(wide, 0), (std::vector<int>{0, 64, 191, 255}));
    EXPECT_EQ(Channel(wide, 3), (std::vector<int>{255, 255, 255, 255}));
    // An opaque red beside a clear pixel keeps its colour where it fades.
    const engine::Image fade =
        platform::Resample(Picture(2, 1, {255, 0, 0, 255, 0, 255, 0, 0}), 4, 1);
    EXPECT_EQ(Channel(fade, 0), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(Channel(fade, 1), (std::vector<int>{0, 0, 0, 255})) << "the clear pixel is white";
    EXPECT_EQ(Channel(fade, 3), (std::vector<int>{255, 191, 64, 0}));
    // Target sizes below one are raised to one.
    EXPECT_EQ(platform::Resample(Picture(1, 1, {1, 2, 3, 4}), 0, -3).width, 1);
    // A 2 x 2 picture needs 16 bytes, not 3.
    EXPECT_THROW(platform::Resample(Picture(2, 2, {1, 2, 3}), 1, 1), std::invalid_argument);
}

}  // namespace
