// Pictures of levels drawn from their files by the real renderer (the offscreen driver).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

#include "content/Catalogue.h"
#include "content/SceneRegistry.h"
#include "content/pictures/PictureFactory.h"
#include "content/pictures/PreviewPictures.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "play/LevelLoading.h"
#include "play/LevelPreviews.h"
#include "progress/GameSession.h"
#include "tests/support/TempFolder.h"

namespace glissade {
namespace {

struct Previews {
    Previews() {
        assets = LoadGameAssets(DefaultContentFolder());
        AddGamePictures(engine.Pictures());
        frontEnd = std::make_unique<platform::SdlFrontEnd>(
            engine, platform::WindowOptions::Offscreen(64, 64));
    }
    // How many pixels are within a small distance of `colour`.
    static int PixelsLike(const engine::Image& image, engine::Color colour) {
        int count = 0;
        for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            const float d = std::fabs(image.rgba[i] / 255.0f - colour.r) +
                            std::fabs(image.rgba[i + 1] / 255.0f - colour.g) +
                            std::fabs(image.rgba[i + 2] / 255.0f - colour.b);
            if (d < 0.08f)
                ++count;
        }
        return count;
    }

    engine::Engine engine;
    GameAssets assets;
    std::unique_ptr<platform::SdlFrontEnd> frontEnd;
};

TEST(LevelPreview, ShowsTheBoardInItsSchemeAndIsDrawnOnce) {
    Previews p;
    const LevelData level = LoadNamedLevel(p.assets, "twin-targets");
    const std::string name = AddLevelPreview(*p.frontEnd, p.engine.Pictures(), p.assets, level);
    EXPECT_EQ(name, "preview-twin-targets");
    const engine::Image* image = p.engine.Pictures().Find(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 256);
    const ColorScheme& scheme = p.assets.colorSchemeManager->colorSchemes.at(
        static_cast<std::size_t>(level.reference.colorSchemeIndex));
    // Floor and wall in the level's colours fill much of the picture.
    EXPECT_GT(Previews::PixelsLike(*image, scheme.floor), 256 * 256 / 10);

    // Asked again, the same picture; another level, another picture.
    EXPECT_EQ(AddLevelPreview(*p.frontEnd, p.engine.Pictures(), p.assets, level), name);
    EXPECT_EQ(p.engine.Pictures().Find(name), image);
    const LevelData other = LoadNamedLevel(p.assets, "long-haul");
    const engine::Image* second = p.engine.Pictures().Find(
        AddLevelPreview(*p.frontEnd, p.engine.Pictures(), p.assets, other));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->rgba, image->rgba);
    // To look at one: GLISSADE_SAVE_PREVIEW=/tmp/preview.png
    if (const char* file = std::getenv("GLISSADE_SAVE_PREVIEW"))
        platform::SdlFrontEnd::SavePng(*image, file);
}

// The previews take the rounded shape of the card they sit on: clear past the corners'
// arcs, the level's picture everywhere else to the edges. The tile's is of the tile's shape,
// so that it fills the tile's preview room as the locked tile's card does.
TEST(LevelPreview, PreviewsHaveRoundedCornersAndTheTilesOneTheTilesShape) {
    Previews p;
    const LevelData level = LoadNamedLevel(p.assets, "twin-targets");
    const std::string name = AddLevelPreview(*p.frontEnd, p.engine.Pictures(), p.assets, level);
    const engine::Image* square = p.engine.Pictures().Find(name);
    const engine::Image* tile = p.engine.Pictures().Find(TilePreviewName(name));
    ASSERT_NE(square, nullptr);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->width, 256);
    EXPECT_NEAR(static_cast<float>(tile->width) / static_cast<float>(tile->height),
                kTilePreviewAspect, 0.005f);
    const auto alpha = [](const engine::Image& image, int x, int y) {
        return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)) *
                              4 +
                          3];
    };
    for (const engine::Image* image : {square, tile}) {
        const int w = image->width;
        const int h = image->height;
        const int r = static_cast<int>(kPreviewCornerFraction * static_cast<float>(w));
        SCOPED_TRACE(fmt::format("{}x{}", w, h));
        // Every corner clear, out to a fifth of the radius along the diagonal.
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
            EXPECT_EQ(alpha(*image, x, y), 0) << x << "," << y;
            const int in = r / 5;
            EXPECT_EQ(alpha(*image, x == 0 ? in : w - 1 - in, y == 0 ? in : h - 1 - in), 0);
        }
        // The edges' middles and the middle solid, and just inside a corner's arc.
        for (const auto& [x, y] : {std::pair{w / 2, 0},
                                   {0, h / 2},
                                   {w - 1, h / 2},
                                   {w / 2, h - 1},
                                   {w / 2, h / 2},
                                   {r, r}})
            EXPECT_EQ(alpha(*image, x, y), 255) << x << "," << y;
    }
    // The board, not only its backdrop, is in the tall picture: its floor shows.
    const ColorScheme& scheme = p.assets.colorSchemeManager->colorSchemes.at(
        static_cast<std::size_t>(level.reference.colorSchemeIndex));
    EXPECT_GT(Previews::PixelsLike(*tile, scheme.floor), tile->width * tile->height / 10);
    if (const char* file = std::getenv("GLISSADE_SAVE_TILE_PREVIEW"))
        platform::SdlFrontEnd::SavePng(*tile, file);
}

// One scheme chosen for every level: the previews show it too, and the drawer draws them
// again when the choice changes.
TEST(LevelPreview, ThePreviewsFollowThePlayersChoiceOfColours) {
    Previews p;
    testing::TempFolder data;
    p.assets.session = std::make_shared<GameSession>(data.Path());
    auto level = std::make_shared<const LevelData>(LoadNamedLevel(p.assets, "twin-targets"));
    const auto& schemes = p.assets.colorSchemeManager->colorSchemes;
    const ColorScheme& own =
        schemes.at(static_cast<std::size_t>(level->reference.colorSchemeIndex));
    const ColorScheme& chosen = schemes.back();
    ASSERT_NE(own.Name, chosen.Name);

    LevelPreviewDrawer drawer(p.engine.Pictures(), std::make_shared<const GameAssets>(p.assets),
                              {level}, 128);
    const std::string name = LevelPreviewName(level->reference.levelName);
    EXPECT_FALSE(drawer.DrawSome(*p.frontEnd, 1000));
    const int floorShare = 128 * 128 / 10;
    EXPECT_GT(Previews::PixelsLike(*p.engine.Pictures().Find(name), own.floor), floorShare);

    p.assets.session->SavePreferences({true, chosen.Name});
    EXPECT_FALSE(drawer.DrawSome(*p.frontEnd, 1000));
    const engine::Image& again = *p.engine.Pictures().Find(name);
    EXPECT_GT(Previews::PixelsLike(again, chosen.floor), floorShare);
    EXPECT_LT(Previews::PixelsLike(again, own.floor), floorShare);
}

TEST(LevelPreview, EveryShippedLevelHasOne) {
    Previews p;
    const LevelManager catalogue = LoadCatalogue(p.assets.contentFolder, 6);
    engine::Engine scratch;  // only to read the levels as the game's scenes do
    AddLevelPreviews(
        *p.frontEnd, p.engine.Pictures(), p.assets,
        RegisterLevelScenes(scratch, std::make_shared<const GameAssets>(p.assets), catalogue), 96);
    for (const SceneReference& level : catalogue.levels) {
        EXPECT_NE(p.engine.Pictures().Find(level.levelPreview), nullptr) << level.levelName;
        EXPECT_EQ(level.tilePreview, TilePreviewName(level.levelPreview));
        EXPECT_NE(p.engine.Pictures().Find(level.tilePreview), nullptr) << level.levelName;
    }
}

}  // namespace
}  // namespace glissade
