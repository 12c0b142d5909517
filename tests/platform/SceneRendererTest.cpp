/*
 * Builds small scenes, renders them into an offscreen window and checks the captured pixels. Each
 * test hands a scene builder to the fixture, which loads it; a capture then draws the scene as it
 * stands, so a test can change a material, text or picture and capture again without reloading.
 * The camera is the same wherever there is one, which lets helpers turn world points into pixels.
 * Expected colours come from the source picture's own pixels multiplied by the tint, or from the
 * bare tint.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "content/pictures/PictureFactory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace {

using engine::Color;
using engine::Vec2;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// The camera sits at (2, 1.5) and shows 4 units vertically: 75 pixels a unit.
constexpr Vec2 kCameraAt{2, 1.5f};
// At this scale the window shows x from about -0.67 to 4.67 and y from -0.5 to 3.5. World points
// probed by the tests must lie within that.
constexpr float kPixelsPerUnit = kHeight / 4.0f;
constexpr Color kBackground{0.05f, 0.1f, 0.15f, 1};
constexpr Color kBlockTint{0.2f, 0.4f, 0.9f, 1};
constexpr Color kWallTint{0.8f, 0.3f, 0.2f, 1};
constexpr Vec2 kBlockAt{1, 2.5f};

// Alpha is left out: captures are compared by visible colour only.
struct Rgb {
    float r, g, b;
};

// The point must lie inside the image, as the index is not checked. Row 0 is the top.
Rgb At(const engine::Image& image, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {image.rgba[i] / 255.0f, image.rgba[i + 1] / 255.0f, image.rgba[i + 2] / 255.0f};
}

// The captured pixel under a world point.
Rgb AtWorld(const engine::Image& image, Vec2 world) {
    const float x = (world.x - kCameraAt.x) * kPixelsPerUnit + kWidth / 2.0f;
    // World y grows upwards and rows grow downwards, hence the subtraction. The block at (1, 2.5)
    // lands at x = -1 * 75 + 200 = 125 and y = 150 - 1 * 75 = 75.
    const float y = kHeight / 2.0f - (world.y - kCameraAt.y) * kPixelsPerUnit;
    return At(image, static_cast<int>(x), static_cast<int>(y));
}

// The colour a tinted picture shows where the picture's own pixel is (x, y).
Rgb Tinted(const engine::Image& picture, int x, int y, Color tint) {
    const Rgb shade = At(picture, x, y);
    return {shade.r * tint.r, shade.g * tint.g, shade.b * tint.b};
}

bool Close(Rgb a, Rgb b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult Near(Rgb actual, Rgb expected, float tolerance = 0.03f) {
    if (Close(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not (" << expected.r
           << ", " << expected.g << ", " << expected.b << ")";
}

::testing::AssertionResult Near(Rgb actual, Color expected, float tolerance = 0.03f) {
    return Near(actual, Rgb{expected.r, expected.g, expected.b}, tolerance);
}

// The tolerance is one and a half steps of an 8-bit channel, enough for rounding: 0.05 * 255 =
// 12.75 may be stored as 12 or 13. Anything further off counts as ink.
bool IsBackground(Rgb c) {
    return Close(c, {kBackground.r, kBackground.g, kBackground.b}, 1.5f / 255);
}

engine::Entity& AddCamera(engine::Scene& scene) {
    engine::Entity& entity = scene.CreateEntity("Camera");
    entity.SetPosition({kCameraAt.x, kCameraAt.y, -10});
    auto& camera = entity.AddComponent<engine::Camera>();
    // This is half the visible height, so 2 gives the 4 units from which kPixelsPerUnit is
    // derived. Changing one without the other would make AtWorld look in the wrong places.
    camera.orthographicSize = 2;
    camera.backgroundColor = kBackground;
    return entity;
}

// Hands back the component so that callers can go on to set a pivot, rotation or material.
engine::SpriteRenderer& AddSprite(engine::Scene& scene, const std::string& picture, Vec2 at,
                                  Color color, int order, Vec2 size) {
    engine::Entity& entity = scene.CreateEntity(picture);
    entity.SetPosition({at.x, at.y, 0});
    return entity.AddComponent<engine::SpriteRenderer>(picture, color, order, size);
}

// A scene built by `build`, pictures and an offscreen window of 400 x 300 pixels.
class Rendering : public ::testing::Test {
  protected:
    // Tests rely on the builder having run by the time this returns: the text test, for one, then
    // uses a pointer that its builder filled in.
    void Show(const std::function<void(engine::Scene&)>& build) {
        engine_.RegisterScene(0, "render test", build);
        engine_.LoadSceneNow(0);
    }
    engine::Engine engine_;
    // Members are initialised in the order they are declared. The flag exists for its initialiser,
    // which adds the pictures after the engine is built and before the front end is. Destruction
    // runs the other way, so the front end goes before the engine it was given.
    bool pictures_ = (glissade::AddGamePictures(engine_.Pictures()), true);
    platform::SdlFrontEnd frontEnd_{engine_, {kWidth, kHeight, false, "test", true, {}, {}}};
};

TEST_F(Rendering, DrawsSpritesTilesAndOrderAsTheCameraSeesThem) {
    Show([](engine::Scene& scene) {
        AddCamera(scene);
        AddSprite(scene, "block", kBlockAt, kBlockTint, 20, {0.9f, 0.9f});

        engine::Entity& walls = scene.CreateEntity("Walls");
        auto& tilemap = walls.AddComponent<engine::Tilemap>();
        // Cells (0, 0) to (3, 0) cover x from 0 to 4 and y from 0 to 1, so their centres lie at x
        // 0.5, 1.5 and so on.
        for (int x = 0; x < 4; ++x)
            tilemap.SetTile({x, 0}, true);
        tilemap.SetTint(kWallTint);
        walls.AddComponent<engine::TilemapRenderer>("wall", 0);

        // Scene order alone would put green on top; the sorting order must win.
        AddSprite(scene, "floor", {3.2f, 2.5f}, {1, 0, 0, 1}, 5, {0.8f, 0.8f});
        AddSprite(scene, "floor", {3.6f, 2.5f}, {0, 1, 0, 1}, 3, {0.8f, 0.8f});
        // With equal orders the later one in the scene is drawn last.
        AddSprite(scene, "floor", {-0.3f, 2.9f}, {1, 1, 0, 1}, 7, {0.5f, 0.5f});
        AddSprite(scene, "floor", {-0.1f, 2.9f}, {0, 1, 1, 1}, 7, {0.5f, 0.5f});

        // A bar pivoting on its left end, stretched and turned a quarter anticlockwise:
        // it must stand upwards from (2.2, 1.2), not lie along x or hang down.
        auto& bar = AddSprite(scene, "floor", {2.2f, 1.2f}, {1, 0, 1, 1}, 30, {1, 0.2f});
        bar.SetPivot({0, 0.5f});
        bar.GetEntity().SetLocalScale({1.5f, 1, 1});
        bar.GetEntity().SetRotation(90);
    });
    const engine::Image shot = frontEnd_.Capture();
    // Fatal, because the pixel lookups below assume an image of this size.
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    // To look at what this test sees: GLISSADE_SAVE_RENDER_TEST=/tmp/render-test.png
    if (const char* file = std::getenv("GLISSADE_SAVE_RENDER_TEST"))
        platform::SdlFrontEnd::SavePng(shot, file);

    const engine::Image& block = *engine_.Pictures().Find("block");
    EXPECT_TRUE(Near(AtWorld(shot, kBlockAt),
                     Tinted(block, block.width / 2, block.height / 2, kBlockTint)));
    const engine::Image& wall = *engine_.Pictures().Find("wall");
    for (float x : {0.5f, 1.5f, 3.5f}) {
        EXPECT_TRUE(Near(AtWorld(shot, {x, 0.5f}),
                         Tinted(wall, wall.width / 2, wall.height / 2, kWallTint)))
            << "wall cell at x " << x;
    }
    // The wall ends at x = 4 and the view at about 4.67, so this point is visible yet outside the
    // wall.
    EXPECT_TRUE(IsBackground(AtWorld(shot, {4.4f, 0.5f})));  // right of the last wall
    EXPECT_TRUE(IsBackground(At(shot, 2, 2)));
    EXPECT_TRUE(IsBackground(At(shot, kWidth - 3, kHeight - 3)));

    // Red covers x from 2.8 to 3.6 and green from 3.2 to 4.0. At 3.4 both lie under the point and
    // order 5 must beat 3; at 3.85 there is only green.
    EXPECT_TRUE(Near(AtWorld(shot, {3.4f, 2.5f}), Color{1, 0, 0, 1}));
    EXPECT_TRUE(Near(AtWorld(shot, {3.85f, 2.5f}), Color{0, 1, 0, 1}));
    // Yellow and cyan share order 7 and overlap from -0.35 to -0.05; cyan was added later and must
    // be on top.
    EXPECT_TRUE(Near(AtWorld(shot, {-0.2f, 2.9f}), Color{0, 1, 1, 1}));

    // The bar is 1 * 1.5 units long and stands from y 1.2 to 2.7. Without the scale it would end
    // at 2.2, short of this first point. The next two would show ink if it hung below its pivot or
    // lay along x.
    EXPECT_TRUE(Near(AtWorld(shot, {2.2f, 2.5f}), Color{1, 0, 1, 1}));
    EXPECT_TRUE(IsBackground(AtWorld(shot, {2.2f, 1.1f})));
    EXPECT_TRUE(IsBackground(AtWorld(shot, {2.9f, 1.2f})));
}

TEST_F(Rendering, JoinedTilesDrawThePictureThatReachesTheirNeighbours) {
    // An L of wire: (1, 1) joins right to (2, 1), which joins up to (2, 2).
    Show([](engine::Scene& scene) {
        AddCamera(scene);
        engine::Entity& wires = scene.CreateEntity("Circuit");
        auto& tilemap = wires.AddComponent<engine::Tilemap>();
        for (const engine::Cell cell : {engine::Cell{1, 1}, engine::Cell{2, 1}, engine::Cell{2, 2}})
            tilemap.SetTile(cell, true);
        tilemap.SetTint(kWallTint);
        wires.AddComponent<engine::TilemapRenderer>("wire", 0).joinNeighbours = true;
    });
    const engine::Image shot = frontEnd_.Capture();
    // The expected colour is the bare tint, so the trace itself has to be painted close to white.
    const Rgb wire{kWallTint.r, kWallTint.g, kWallTint.b};
    const Rgb background{kBackground.r, kBackground.g, kBackground.b};
    // Where the cells meet, the traces run on into each other...
    EXPECT_TRUE(Near(AtWorld(shot, {1.97f, 1.5f}), wire, 0.1f));
    // The probes lie 0.03 units, or 2.25 pixels, on either side of the edges the cells share, so a
    // trace that stopped short of its border in either cell would fail.
    EXPECT_TRUE(Near(AtWorld(shot, {2.03f, 1.5f}), wire, 0.1f));
    EXPECT_TRUE(Near(AtWorld(shot, {2.5f, 1.97f}), wire, 0.1f));
    EXPECT_TRUE(Near(AtWorld(shot, {2.5f, 2.03f}), wire, 0.1f));
    // ...and nowhere else: no trace leaves (1, 1) upwards, or (2, 1) and (2, 2) rightwards.
    EXPECT_TRUE(Near(AtWorld(shot, {1.5f, 1.97f}), background, 0.05f));
    EXPECT_TRUE(Near(AtWorld(shot, {2.97f, 1.5f}), background, 0.05f));
    EXPECT_TRUE(Near(AtWorld(shot, {2.97f, 2.5f}), background, 0.05f));
    // This point is inside the cell (1, 1) but away from its trace, which shows that the cell is
    // not simply filled.
    EXPECT_TRUE(Near(AtWorld(shot, {1.8f, 1.8f}), background, 0.05f));
}

TEST_F(Rendering, AQuarterTurnTurnsThePictureAsWellAsItsPlace) {
    // The arrow head points along its own x; turned a quarter anticlockwise it points up.
    constexpr Vec2 kAt{2, 1};
    Show([&](engine::Scene& scene) {
        AddCamera(scene);
        auto& head = AddSprite(scene, "drag-arrow-head", kAt, {1, 1, 1, 1}, 0, {1.2f, 1.2f});
        head.SetPivot({0, 0.5f});
        head.GetEntity().SetRotation(90);
    });
    // Turned about the middle of its base, the 1.2 unit picture covers x from 1.4 to 2.6 and y
    // from 1 to 2.2. If only its place were turned, the tip would still point right and put ink at
    // (2.5, 1.6), the last point checked.
    const engine::Image shot = frontEnd_.Capture();
    EXPECT_FALSE(IsBackground(AtWorld(shot, {kAt.x, kAt.y + 1.0f})));          // near the tip
    EXPECT_FALSE(IsBackground(AtWorld(shot, {kAt.x - 0.5f, kAt.y + 0.05f})));  // the base's ends
    EXPECT_FALSE(IsBackground(AtWorld(shot, {kAt.x + 0.5f, kAt.y + 0.05f})));
    // Drawn upright it would point right: ink there instead.
    EXPECT_TRUE(IsBackground(AtWorld(shot, {kAt.x + 0.5f, kAt.y + 0.6f})));
}

// Pixels of the capture that show something other than the background.
int Ink(const engine::Image& shot, int fromX = 0, int toX = kWidth) {
    // Columns run from fromX up to but not including toX, over the full height.
    int ink = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = fromX; x < toX; ++x)
            ink += !IsBackground(At(shot, x, y));
    return ink;
}

TEST_F(Rendering, DissolveRemovesAShareOfThePixels) {
    // The test and the sprite share this material, so a new amount set here shows in the next
    // capture without reloading the scene.
    auto material = std::make_shared<engine::Material>();
    material->shader = "dissolve";
    Show([&](engine::Scene& scene) {
        AddCamera(scene);
        AddSprite(scene, "block", kCameraAt, kBlockTint, 0, {3, 3}).SetMaterial(material);
    });
    material->SetFloat("_Amount", 0);
    const int whole = Ink(frontEnd_.Capture());
    material->SetFloat("_Amount", 0.5f);
    const engine::Image half = frontEnd_.Capture();
    material->SetFloat("_Amount", 1);
    const int gone = Ink(frontEnd_.Capture());

    // Three units are 225 pixels, a square of 50625; the block's clear margin and rounded corners
    // take some of that away. The floor also keeps the division below from resting on a nearly
    // empty picture.
    ASSERT_GT(whole, 40000);
    EXPECT_NEAR(static_cast<double>(Ink(half)) / whole, 0.5, 0.1);
    EXPECT_EQ(gone, 0);
    // A dissolve, not a fade: what is left keeps the sprite's full colour, and the
    // burning rim is brighter than it.
    int full = 0, bright = 0;
    const engine::Image& block = *engine_.Pictures().Find("block");
    const Rgb body = Tinted(block, block.width / 2, block.height / 2, kBlockTint);
    // This square of 200 x 200 pixels around the window's centre lies within the sprite, which
    // spans about 87 to 312 across and 37 to 262 down.
    for (int y = 50; y < 250; ++y) {
        for (int x = 100; x < 300; ++x) {
            const Rgb c = At(half, x, y);
            full += Close(c, body, 0.06f);
            // The tint has little red, only 0.2, so a brighter rim stands out most clearly in that
            // channel.
            bright += c.r > body.r + 0.25f;
        }
    }
    EXPECT_GT(full, 10000);
    EXPECT_GT(bright, 200);
}

TEST_F(Rendering, TextIsDrawnAlignedOnItsEntity) {
    // The entity owns the component; the test keeps a pointer to it so that it can change the text
    // between captures while the scene stays loaded.
    engine::TextRenderer* text = nullptr;
    Show([&](engine::Scene& scene) {
        AddCamera(scene);
        engine::Entity& label = scene.CreateEntity("Label");
        label.SetPosition({kCameraAt.x, kCameraAt.y, 0});
        text = &label.AddComponent<engine::TextRenderer>();
        text->text = "Moves 12";
        text->height = 0.6f;
        text->color = {1, 0.9f, 0.2f, 1};
    });
    const int middle = kWidth / 2;
    const struct {
        engine::TextAlignment alignment;
        int left, right;  // expected ink on each side of the entity
    } cases[] = {
        {engine::TextAlignment::Left, 0, 1},
        {engine::TextAlignment::Centre, 1, 1},
        {engine::TextAlignment::Right, 1, 0},
    };
    for (const auto& c : cases) {
        text->alignment = c.alignment;
        const engine::Image shot = frontEnd_.Capture();
        // Two pixels on each side of the middle are left out, and up to 100 inked pixels are
        // tolerated, so a glyph edge that strays over the line does not count as text on that
        // side.
        const int left = Ink(shot, 0, middle - 2);
        const int right = Ink(shot, middle + 2, kWidth);
        EXPECT_EQ(left > 100, c.left == 1) << static_cast<int>(c.alignment) << ": " << left;
        EXPECT_EQ(right > 100, c.right == 1) << static_cast<int>(c.alignment) << ": " << right;
        // The line is about 0.6 units (45 pixels) high and centred on the entity.
        int top = kHeight, bottom = 0;
        // The limits start crossed over, so the first inked pixel sets both. With no ink at all
        // the height would be 0 - 300, which fails the check below.
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (!IsBackground(At(shot, x, y))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        EXPECT_GT(bottom - top, 20);
        EXPECT_LT(bottom - top, 46);
        EXPECT_NEAR((top + bottom) / 2.0, kHeight / 2.0, 8);
    }
    text->alignment = engine::TextAlignment::Centre;
    // Taken with the same text and alignment as the bold capture, so that weight is the only
    // difference; bold must add over 15 percent more ink.
    const int regular = Ink(frontEnd_.Capture());
    text->bold = true;
    EXPECT_GT(Ink(frontEnd_.Capture()), regular * 1.15);
}

TEST_F(Rendering, PictureChangesAndMissingPicturesAreHandled) {
    Show([](engine::Scene& scene) {
        AddCamera(scene);
        AddSprite(scene, "block", kBlockAt, Color::White(), 0, {0.9f, 0.9f});
        AddSprite(scene, "no-such-picture", kCameraAt, Color::White(), 0, {1, 1});
    });
    int warnings = 0;
    {
        // The capture lives only for this block, and its callback counts just the warnings that
        // name the missing picture.
        engine::log::Capture capture([&](engine::log::Level level, std::string_view line) {
            warnings += level == engine::log::Level::Warning &&
                        line.find("no-such-picture") != std::string_view::npos;
        });
        // Drawn twice on purpose: a missing picture must be reported once, not again with each
        // frame.
        frontEnd_.Capture();
        const engine::Image shot = frontEnd_.Capture();
        EXPECT_TRUE(IsBackground(AtWorld(shot, kCameraAt)));
    }
    EXPECT_EQ(warnings, 1);

    // Replacing a picture shows the new one at once.
    auto red = std::make_shared<engine::Image>();
    red->width = red->height = 4;
    for (int i = 0; i < 16; ++i)
        red->rgba.insert(red->rgba.end(), {255, 0, 0, 255});
    // Adding under a name already in use replaces the picture. The sprite on screen names it, and
    // its white tint leaves the new red unchanged.
    engine_.Pictures().Add("block", red);
    EXPECT_TRUE(Near(AtWorld(frontEnd_.Capture(), kBlockAt), Color{1, 0, 0, 1}));

    // A broken picture is reported, not drawn from memory it does not own.
    auto broken = std::make_shared<engine::Image>();
    // The size calls for 64 * 64 * 4 = 16384 bytes while the buffer is empty.
    broken->width = broken->height = 64;
    engine_.Pictures().Add("block", broken);
    // The mismatch comes to light when the picture is drawn, so the exception comes from the
    // capture.
    EXPECT_THROW(frontEnd_.Capture(), std::invalid_argument);
}

TEST_F(Rendering, NoCameraShowsOnlyADarkBackground) {
    Show([](engine::Scene& scene) {
        // Ten units a side would more than cover the usual view, so a sprite drawn by mistake
        // could hardly go unnoticed.
        AddSprite(scene, "floor", kCameraAt, Color::White(), 0, {10, 10});
    });
    const engine::Image shot = frontEnd_.Capture();
    const Rgb corner = At(shot, 0, 0);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.5f);
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7)
            ASSERT_TRUE(Close(At(shot, x, y), corner, 0.001f)) << x << "," << y;
}

TEST_F(Rendering, SavedPngReadsBackTheSamePixels) {
    Show([](engine::Scene& scene) {
        AddCamera(scene);
        AddSprite(scene, "floor", kBlockAt, kBlockTint, 0, {1, 1});
    });
    const engine::Image shot = frontEnd_.Capture();
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "glissade-capture-test.png";
    platform::SdlFrontEnd::SavePng(shot, file);

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loaded surface may have another pixel layout. RGBA32 stores the bytes as red, green,
    // blue, alpha on any platform, matching the capture. The result is a new surface, so the first
    // can be freed at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kWidth);
    EXPECT_EQ(rgba->h, kHeight);
    bool same = true;
    for (int y = 0; y < kHeight && same; ++y) {
        // Rows are compared one at a time because a surface's pitch may be larger than its width
        // times four.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        same = std::equal(row, row + kWidth * 4, shot.rgba.begin() + y * kWidth * 4);
    }
    SDL_FreeSurface(rgba);
    EXPECT_TRUE(same);
    std::filesystem::remove(file);

    EXPECT_THROW(platform::SdlFrontEnd::SavePng(shot, "/nonexistent-folder/shot.png"),
                 std::runtime_error);
    // An image without pixels is refused as a bad argument, unlike a path that cannot be written,
    // which is a runtime error.
    EXPECT_THROW(platform::SdlFrontEnd::SavePng(engine::Image{}, file), std::invalid_argument);
}

}  // namespace
