// Pictures of levels drawn from their files by the real renderer (the offscreen driver).
#include <gtest/gtest.h>

#include <cmath>

#include "content/Catalogue.h"
#include "content/SceneRegistry.h"
#include "content/pictures/PictureFactory.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "play/LevelLoading.h"
#include "play/LevelPreviews.h"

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

TEST(LevelPreview, EveryShippedLevelHasOne) {
    Previews p;
    const LevelManager catalogue = LoadCatalogue(p.assets.contentFolder, 6);
    engine::Engine scratch;  // only to read the levels as the game's scenes do
    AddLevelPreviews(
        *p.frontEnd, p.engine.Pictures(), p.assets,
        RegisterLevelScenes(scratch, std::make_shared<const GameAssets>(p.assets), catalogue), 96);
    for (const SceneReference& level : catalogue.levels)
        EXPECT_NE(p.engine.Pictures().Find(LevelPreviewName(level.levelName)), nullptr)
            << level.levelName;
}

}  // namespace
}  // namespace glissade
