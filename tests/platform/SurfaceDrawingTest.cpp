/*
 * Checks how floor and wall pictures are made and drawn, at two levels. The first tests work on
 * images alone: they compose a tile with a pattern, or measure registered pictures pixel by pixel
 * against limits. The later ones build a small scene, capture a frame from the SDL front end and
 * compare the shades under chosen world points. There the pictures are registered before the front
 * end is made, and Show must load the scene before a capture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "content/pictures/BackgroundPictures.h"
#include "content/pictures/PatternPictures.h"
#include "content/pictures/PictureFactory.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "platform/sdl/PatternedTile.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace {

using engine::Image;

// A picture of `width` x `height` pixels at 128 a unit, every pixel `shade` and opaque,
// or, with `quarter`, its top-left quarter `quarter` instead.
std::shared_ptr<Image> Grey(int width, int height, int shade, int quarter = -1) {
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->rgba.resize(static_cast<std::size_t>(width * height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inQuarter = quarter >= 0 && x < width / 2 && y < height / 2;
            std::uint8_t* p = image->Pixel(x, y);
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(inQuarter ? quarter : shade);
            p[3] = 255;
        }
    }
    return image;
}

// Reads the red byte alone, which is enough for grey pixels. In a picture 128 wide, (5, 5) starts
// at byte (5 * 128 + 5) * 4 = 2580.
int Shade(const Image& image, int x, int y) {
    return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)) *
                      4];
}
int Alpha(const Image& image, int x, int y) {
    return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)) *
                          4 +
                      3];
}

TEST(PatternedTile, APatternTwoTilesWideRunsOnFromCellToCell) {
    const auto tile = Grey(128, 128, 200);
    // Patterns multiply: 255 leaves the tile's 200 as it is, and 128 gives 200 * 128 / 255, about
    // 100.
    const auto pattern = Grey(256, 256, 255, 128);  // the top-left quarter at half
    const platform::PatternPeriod period = platform::Period(*tile, *pattern);
    EXPECT_EQ(period.columns, 2);
    EXPECT_EQ(period.rows, 2);
    // The cell where the pattern starts shows its top-left quarter; the cells right of it
    // and above it show the rest.
    struct Case {
        int column, row, shade;
    };
    // Columns left of zero must wrap as well: -2 shows what column 0 shows, and -1 what column 1
    // shows.
    for (const Case& c : {Case{0, 0, 100}, Case{1, 0, 200}, Case{0, 1, 200}, Case{1, 1, 200},
                          Case{2, 0, 100}, Case{-2, 2, 100}, Case{-1, 0, 200}}) {
        SCOPED_TRACE(testing::Message() << c.column << ", " << c.row);
        const Image out = platform::Compose(*tile, *pattern, c.column, c.row);
        // Two opposite corners and a point between them share one shade, so the pattern's quarters
        // must meet at the cell borders.
        for (auto [x, y] : {std::pair{0, 0}, {127, 127}, {64, 3}})
            EXPECT_NEAR(Shade(out, x, y), c.shade, 1);
    }
    // The tile's own transparency is kept: the pattern lies on the tile only.
    auto clear = Grey(128, 128, 200);
    // The pattern is opaque here, so a zero alpha in the result can come only from the tile.
    clear->Pixel(5, 5)[3] = 0;
    EXPECT_EQ(Alpha(platform::Compose(*clear, *pattern, 0, 0), 5, 5), 0);
}

// The pictures the pattern schemes and backgrounds use must leave the board readable.
TEST(SurfacePictures, PatternsStayWithinAFewPercentOfThePlainSurfaces) {
    engine::PictureRegistry registry;
    glissade::AddGamePictures(registry);
    const Image& floor = *registry.Find("floor");
    for (const std::string& name : glissade::FloorPatternNames()) {
        SCOPED_TRACE(name);
        const Image* pattern = registry.Find(name);
        ASSERT_NE(pattern, nullptr);
        ASSERT_EQ(pattern->width, floor.width);
        int least = 255, most = 0;
        for (int y = 0; y < floor.height; ++y) {
            for (int x = 0; x < floor.width; ++x) {
                const int change = Shade(floor, x, y) - Shade(*pattern, x, y);
                ASSERT_GE(change, 0);  // never lighter
                // The limit is rounded up, with one more step for rounding in the pictures: a
                // depth of 0.04, for example, would allow ceil(10.2) + 1 = 12.
                ASSERT_LE(change, std::ceil(255 * glissade::kFloorPatternDepth) + 1);
                // Leaves out a 16-pixel margin, as shading at the tile's edge would give a spread
                // even without a pattern.
                if (x >= 16 && x < floor.width - 16 && y >= 16 && y < floor.height - 16) {
                    least = std::min(least, Shade(*pattern, x, y));
                    most = std::max(most, Shade(*pattern, x, y));
                }
            }
        }
        EXPECT_GT(most - least, 3);  // a texture inside the tile's edge, where the plain is flat
    }
    for (const std::string& name : glissade::WallPatternNames()) {
        SCOPED_TRACE(name);
        const Image* pattern = registry.Find(name);
        ASSERT_NE(pattern, nullptr);
        // Wall patterns are measured against white, the shade that leaves a wall unchanged, so no
        // plain picture is needed.
        int least = 255;
        for (int y = 0; y < pattern->height; ++y)
            for (int x = 0; x < pattern->width; ++x)
                least = std::min(least, Shade(*pattern, x, y));
        EXPECT_GE(least, std::floor(255 * (1 - glissade::kWallPatternDepth)) - 1);
        EXPECT_LT(least, 250);  // it does show
        // Seamless: the opposite edges match, as neighbouring cells meet.
        for (int i = 0; i < pattern->width; i += 7) {
            EXPECT_NEAR(Shade(*pattern, i, 0), Shade(*pattern, i, pattern->height - 1), 6);
            EXPECT_NEAR(Shade(*pattern, 0, i), Shade(*pattern, pattern->width - 1, i), 6);
        }
    }
}

TEST(SurfacePictures, BackgroundsAreManyAndFadeOutBeforeTheirEdges) {
    engine::PictureRegistry registry;
    glissade::AddGamePictures(registry);
    const auto names = glissade::BackgroundPictureNames();
    EXPECT_GE(names.size(), 5u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Image* picture = registry.Find(name);
        ASSERT_NE(picture, nullptr);
        int visible = 0;
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < picture->width; ++x) {
                // The pixel's centre, scaled so that the picture spans -1 to 1 both ways: in one
                // 512 wide, column 0 lies at 0.5 / 512 * 2 - 1, about -0.998.
                const float dx = (x + 0.5f) / picture->width * 2 - 1;
                const float dy = (y + 0.5f) / picture->height * 2 - 1;
                // Past this radius, corners included, a pixel must be fully clear, or the
                // picture's straight outline could show.
                if (std::hypot(dx, dy) > 0.98f) {
                    ASSERT_EQ(Alpha(*picture, x, y), 0) << x << ", " << y;
                }
                visible += Alpha(*picture, x, y) > 64;
            }
        }
        EXPECT_GT(visible, picture->width * picture->height / 20);  // something to see
    }
}

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr float kPixelsPerUnit = kHeight / 4.0f;  // the camera shows 4 units up

// Members are built in the order they are declared: the engine, then its pictures, then the front
// end that refers to the engine. They are destroyed in reverse, so the front end goes first.
class SurfaceRendering : public ::testing::Test {
  protected:
    // Registers a scene with a camera plus whatever `build` adds, and loads it at once. `build` is
    // copied into the registered function, which therefore does not depend on this call's argument
    // staying alive.
    void Show(const std::function<void(engine::Scene&)>& build) {
        engine_.RegisterScene(0, "surfaces", [build](engine::Scene& scene) {
            engine::Entity& camera = scene.CreateEntity("Camera");
            // Centred on (2, 1.5), the view spans y from -0.5 to 3.5 and x from about -0.67 to
            // 4.67.
            camera.SetPosition({2, 1.5f, -10});
            auto& cam = camera.AddComponent<engine::Camera>();
            cam.orthographicSize = 2;
            cam.backgroundColor = {0, 0, 0, 1};
            build(scene);
        });
        engine_.LoadSceneNow(0);
    }
    // The captured shade under a world point.
    int At(const Image& shot, engine::Vec2 world) {
        // Image rows run down while world y runs up, hence the subtraction for y. The point (0.5,
        // 2.5) lands on column -1.5 * 75 + 200 = 87.5, cut to 87, and row 150 - 75 = 75.
        const int x = static_cast<int>((world.x - 2) * kPixelsPerUnit + kWidth / 2.0f);
        const int y = static_cast<int>(kHeight / 2.0f - (world.y - 1.5f) * kPixelsPerUnit);
        return Shade(shot, std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
    }
    engine::Engine engine_;
    // The comma expression is there for its side effect: it fills the registry while the members
    // are being built, ahead of the front end.
    bool pictures_ = (glissade::AddGamePictures(engine_.Pictures()), true);
    platform::SdlFrontEnd frontEnd_{engine_, {kWidth, kHeight, false, "test", true, {}, {}}};
};

TEST_F(SurfaceRendering, AWallLayerWithAPatternDrawsItOverItsTiles) {
    engine_.Pictures().Add("half-pattern", Grey(256, 256, 255, 128));
    Show([](engine::Scene& scene) {
        for (int layer = 0; layer < 2; ++layer) {
            engine::Entity& walls = scene.CreateEntity("Walls");
            auto& tiles = walls.AddComponent<engine::Tilemap>();
            for (int x = 0; x < 4; ++x)
                tiles.SetTile({x, layer * 2}, true);
            auto& renderer = walls.AddComponent<engine::TilemapRenderer>("wall", 0);
            if (layer == 1) {
                renderer.material = std::make_shared<engine::Material>();
                renderer.material->SetTexture(engine::kPatternTexture, "half-pattern");
            }
        }
    });
    const Image shot = frontEnd_.Capture();
    if (const char* file = std::getenv("GLISSADE_SAVE_RENDER_TEST"))
        platform::SdlFrontEnd::SavePng(shot, file);
    // Row 0 plain; row 2 patterned: darker by half in the cells at even columns (where
    // the pattern's dark quarter falls: its top-left quarter lies over cells whose row is
    // even), as it is at (0, 0) of the pattern.
    for (float x : {0.5f, 1.5f, 2.5f, 3.5f}) {
        // The plain row at the same x is the reference, so the wall picture's own shading drops
        // out of the comparison.
        const int plain = At(shot, {x, 0.5f});
        const int patterned = At(shot, {x, 2.5f});
        const bool dark = static_cast<int>(x) % 2 == 0;
        EXPECT_NEAR(patterned, dark ? plain / 2 : plain, 3) << x;
    }
}

TEST_F(SurfaceRendering, ParticleTrailsAreDrawnBehindTheirParticles) {
    engine::ParticleSystem* burst = nullptr;
    Show([&burst](engine::Scene& scene) {
        engine::Entity& e = scene.CreateEntity("Burst");
        e.SetPosition({2, 1.5f, 0});
        burst = &e.AddComponent<engine::ParticleSystem>();
        burst->count = 1;
        // Equal minimum and maximum values take chance out of lifetime, speed, size and colour,
        // and 100 outlasts the few frames run here.
        burst->lifetimeMin = burst->lifetimeMax = 100;
        burst->speedMin = burst->speedMax = 0.25f;
        burst->slowdown = 1;
        burst->sizeStart = burst->sizeEnd = 0.2f;
        burst->startColorMin = burst->startColorMax = {1, 1, 1, 1};
        burst->trailLength = 3;
        burst->trailColorMin = burst->trailColorMax = {1, 1, 1, 1};
    });
    // More frames than the trail has points, so that it reaches its full length.
    engine_.RunFrames(5);
    const Image shot = frontEnd_.Capture();
    const auto trail = burst->TrailPoints();
    ASSERT_EQ(trail.size(), 3u);
    for (const auto& point : trail) {
        // Trail points are relative to the emitter at (2, 1.5).
        const engine::Vec2 world{2 + point.position.x, 1.5f + point.position.y};
        EXPECT_GT(At(shot, world), 25) << world.x << ", " << world.y;
    }
    // Off the line of flight (as far from the start, a quarter turn round), nothing.
    EXPECT_LT(At(shot, {2 - trail[0].position.y, 1.5f + trail[0].position.x}), 10);
}

}  // namespace
