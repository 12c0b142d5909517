#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/Image.h"
#include "platform/sdl/MipLevels.h"
#include "platform/sdl/PictureTextures.h"

namespace {

// A software renderer drawing into a surface of its own: the renderer the screenshots and
// the headless window use, which samples the nearest texel.
struct SoftwareRenderer {
    SoftwareRenderer() {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
        if (surface)
            renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    }
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct FreeRenderer {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    std::unique_ptr<SDL_Surface, FreeSurface> surface;
    std::unique_ptr<SDL_Renderer, FreeRenderer> renderer;
};

int WidthOf(SDL_Texture* texture) {
    int width = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, nullptr);
    return width;
}

TEST(PictureTextures, APictureIsDrawnFromAVersionNoSmallerThanOnScreenAndBarelyLarger) {
    // A block's arrow is 115 pixels; a phone shows it at about 80, and the final cut scene
    // draws the board back to 1 / 1.12 of that. A version smaller than the screen would be
    // enlarged by doubling texels (steps on every slanted edge), one much larger shrunk by
    // skipping them.
    SoftwareRenderer sdl;
    ASSERT_TRUE(sdl.renderer) << SDL_GetError();
    auto arrow = std::make_shared<engine::Image>();
    arrow->width = 115;
    arrow->height = 115;
    arrow->rgba.assign(115 * 115 * 4, 255);
    engine::PictureRegistry pictures;
    pictures.Add("arrow", arrow);
    platform::PictureTextures textures(*sdl.renderer, pictures);
    for (const float minification :
         {0.5f, 1.0f, 1.07f, 1.19f, 1.33f, 1.44f, 1.61f, 2.0f, 2.6f, 3.7f, 5.0f, 9.0f}) {
        SCOPED_TRACE(fmt::format("drawn {:.2f} times smaller", minification));
        const float onScreen = 115 / minification;
        const int width = WidthOf(textures.Find("arrow", minification));
        EXPECT_GE(static_cast<float>(width) + 0.5f, std::min(onScreen, 115.0f));
        EXPECT_LT(static_cast<float>(width), std::max(onScreen, 1.0f) * std::exp2(0.25f) + 0.5f);
    }
    // The smallest versions stop at a few pixels: a speck is drawn from the last of them.
    const int speck = WidthOf(textures.Find("arrow", 500));
    EXPECT_GE(speck, platform::kMipSmallestSide);
    EXPECT_LT(speck, 2 * platform::kMipSmallestSide);
    // Each version is made once and kept.
    EXPECT_EQ(textures.Find("arrow", 1.44f), textures.Find("arrow", 1.44f));
}

TEST(MipLevels, EachVersionIsAQuarterOctaveSmallerAndAveragesThePicture) {
    engine::Image stripes;  // opaque white and clear columns in turn, 128 pixels a unit
    stripes.width = 64;
    stripes.height = 8;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t a = x % 2 ? 0 : 255;
            stripes.rgba.insert(stripes.rgba.end(), {255, 255, 255, a});
        }
    }
    struct Case {
        int level, width, height;
    };
    for (const Case c : {Case{0, 64, 8}, Case{1, 54, 7}, Case{4, 32, 4}, Case{8, 16, 2}}) {
        const engine::Image version = platform::MipLevel(stripes, c.level);
        EXPECT_EQ(version.width, c.width) << c.level;
        EXPECT_EQ(version.height, c.height) << c.level;
        EXPECT_FLOAT_EQ(version.pixelsPerUnit, stripes.pixelsPerUnit * c.width / 64) << c.level;
    }
    // Half the size: every pixel covers a white and a clear column.
    const engine::Image half = platform::MipLevel(stripes, 4);
    for (std::size_t i = 3; i < half.rgba.size(); i += 4)
        EXPECT_NEAR(half.rgba[i], 128, 1);
    // The last version keeps its shorter side at least kMipSmallestSide (8 to 4 here).
    EXPECT_EQ(platform::MipLevelFor(stripes, 100), 4);
    EXPECT_EQ(platform::MipLevelFor(stripes, 0.5f), 0);
}

}  // namespace
