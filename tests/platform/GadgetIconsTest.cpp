#include "content/pictures/GadgetIcons.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Catalogue.h"
#include "content/GameAssets.h"
#include "content/pictures/PictureFactory.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "platform/sdl/Resample.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace {

using engine::Color;
using engine::Image;
using glissade::PuzzleGadget;

// The size the icons must read at: a gadget on a level tile of a phone.
constexpr int kSmall = 40;

std::vector<PuzzleGadget> AllGadgets() {
    std::vector<PuzzleGadget> gadgets;
    for (std::size_t i = 0; i < std::size(glissade::kPuzzleGadgetNames); ++i)
        gadgets.push_back(static_cast<PuzzleGadget>(i));
    return gadgets;
}

// Alpha from 0 to 1, row by row.
std::vector<float> Alphas(const Image& image) {
    std::vector<float> alphas;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        alphas.push_back(image.rgba[i] / 255.0f);
    return alphas;
}

float Covered(const std::vector<float>& alphas) {
    float sum = 0;
    for (const float a : alphas)
        sum += a;
    return sum / static_cast<float>(alphas.size());
}

float MeanDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return sum / static_cast<float>(a.size());
}

class GadgetIcons : public ::testing::Test {
  protected:
    void SetUp() override { glissade::AddGamePictures(registry_); }

    const Image& Get(const std::string& name) const {
        const Image* image = registry_.Find(name);
        if (!image)
            throw std::runtime_error("missing picture " + name);
        return *image;
    }
    // The icon as the user interface draws it 40 pixels a side (platform/sdl/Resample).
    std::vector<float> Small(const std::string& name) const {
        return Alphas(platform::Resample(Get(name), kSmall, kSmall));
    }

    engine::PictureRegistry registry_;
};

TEST_F(GadgetIcons, EveryGadgetHasBothFormsAndTheShippedAchievementsNameThem) {
    const glissade::AchievementManager achievements =
        glissade::LoadAchievements(glissade::DefaultContentFolder() / "achievements.toml");
    ASSERT_EQ(achievements.Achievements.size(), AllGadgets().size());
    for (const PuzzleGadget gadget : AllGadgets()) {
        SCOPED_TRACE(std::string(glissade::NameOf(gadget)));
        const std::string filled = glissade::GadgetIconName(gadget);
        const std::string outlined = glissade::GadgetIconOutlinedName(gadget);
        EXPECT_EQ(filled, "gadget-" + std::string(glissade::NameOf(gadget)));
        EXPECT_EQ(outlined, filled + "-outlined");
        for (const std::string& name : {filled, outlined}) {
            const Image* image = registry_.Find(name);
            ASSERT_NE(image, nullptr) << name << " is not painted";
            EXPECT_EQ(image->width, image->height) << "a square box";
            EXPECT_GE(image->width, 100) << "sharp at the sizes the progress rows use";
            // White on transparent, so that the colour it is drawn in is the colour seen.
            for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
                if (image->rgba[i + 3] > 0) {
                    ASSERT_EQ(image->rgba[i], 255);
                    ASSERT_EQ(image->rgba[i + 1], 255);
                    ASSERT_EQ(image->rgba[i + 2], 255);
                }
            }
        }
        // Entry i is the achievement of gadget i: the level select grid relies on that.
        const glissade::Achievement& a =
            achievements.Achievements[static_cast<std::size_t>(gadget)];
        EXPECT_EQ(a.gadget, gadget);
        EXPECT_EQ(a.sprite, filled);
        EXPECT_EQ(a.spriteOutlined, outlined);
    }
    EXPECT_THROW(glissade::GadgetIconName(static_cast<PuzzleGadget>(13)), std::invalid_argument);
    EXPECT_THROW(glissade::GadgetIconOutlinedName(static_cast<PuzzleGadget>(-1)),
                 std::invalid_argument);
}

// Each icon at 40 pixels covers a fair share of its box: more than a speck, less than a
// plain square; nothing reaches the box's edge, where a tinted tile would cut it off.
TEST_F(GadgetIcons, AtFortyPixelsEachCoversASensibleShareOfItsBox) {
    for (const PuzzleGadget gadget : AllGadgets()) {
        for (const std::string& name :
             {glissade::GadgetIconName(gadget), glissade::GadgetIconOutlinedName(gadget)}) {
            SCOPED_TRACE(name);
            const std::vector<float> small = Small(name);
            const float covered = Covered(small);
            EXPECT_GT(covered, 0.15f);
            EXPECT_LT(covered, 0.75f);
            // Solid strokes, not a grey blur: a good part of the ink is fully opaque.
            const auto solid =
                std::count_if(small.begin(), small.end(), [](float a) { return a > 0.95f; });
            EXPECT_GT(static_cast<float>(solid), 0.4f * covered * small.size());
            const Image& image = Get(name);
            for (int i = 0; i < image.width; ++i) {
                for (auto [x, y] :
                     {std::pair{i, 0}, {i, image.height - 1}, {0, i}, {image.width - 1, i}}) {
                    ASSERT_EQ(image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3],
                              0)
                        << "ink on the box's edge at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(GadgetIcons, TheOutlinedFormIsLighterThanTheFilledOneYetStillThere) {
    for (const PuzzleGadget gadget : AllGadgets()) {
        SCOPED_TRACE(std::string(glissade::NameOf(gadget)));
        const std::vector<float> filled = Small(glissade::GadgetIconName(gadget));
        const std::vector<float> outlined = Small(glissade::GadgetIconOutlinedName(gadget));
        EXPECT_LT(Covered(outlined), 0.85f * Covered(filled));
        EXPECT_GT(Covered(outlined), 0.15f);
    }
}

// Every pair of the 26 pictures, reduced to 40 x 40, differs by a mean of at least 0.1 in
// alpha: as if a tenth of the box (160 of its 1600 pixels, a line's width all across it)
// were ink in one and clear in the other. Icons closer than that share their outline and
// differ only in a detail too small to tell at a glance. The two forms of one gadget are
// meant to share their outline and differ in weight; they only need to differ by a solid
// patch of about 7 x 8 pixels (0.035), as a hollow bolt does from a solid one.
TEST_F(GadgetIcons, AllTwentySixAreDistinctAtFortyPixels) {
    struct Icon {
        std::string name;
        PuzzleGadget gadget;
        std::vector<float> alphas;
    };
    std::vector<Icon> icons;
    for (const PuzzleGadget gadget : AllGadgets()) {
        for (const std::string& name :
             {glissade::GadgetIconName(gadget), glissade::GadgetIconOutlinedName(gadget)})
            icons.push_back({name, gadget, Small(name)});
    }
    ASSERT_EQ(icons.size(), 26u);
    float closest = 1;
    std::string closestPair;
    for (std::size_t a = 0; a < icons.size(); ++a) {
        for (std::size_t b = a + 1; b < icons.size(); ++b) {
            const float difference = MeanDifference(icons[a].alphas, icons[b].alphas);
            const bool sameGadget = icons[a].gadget == icons[b].gadget;
            EXPECT_GT(difference, sameGadget ? 0.035f : 0.1f)
                << icons[a].name << " and " << icons[b].name;
            if (!sameGadget && difference < closest) {
                closest = difference;
                closestPair = icons[a].name + " and " + icons[b].name;
            }
        }
    }
    RecordProperty("closest", closestPair + ": " + std::to_string(closest));
    std::printf("closest pair of gadgets: %s, %.3f\n", closestPair.c_str(), closest);
}

// ---- The picture sheet: every icon through the real renderer ----

constexpr int kLabelWidth = 400;
constexpr int kLarge = 120;
constexpr int kRowHeight = kLarge + 24;
constexpr int kHeader = 70;
constexpr int kGap = 24;
constexpr int kSectionWidth = 2 * kLarge + 2 * kSmall + 5 * kGap;
constexpr int kSheetWidth = kLabelWidth + 2 * kSectionWidth;
constexpr int kSheetHeight = kHeader + 13 * kRowHeight + kGap;

struct Section {
    Color background;
    Color filled;    // the tint of the filled icons
    Color outlined;  // and of the outlined ones
};
// A block colour on a light floor; the highlight and the interface's white on a dark one.
constexpr Section kSections[] = {
    {{0.94f, 0.94f, 0.92f, 1}, {0.16f, 0.42f, 0.82f, 1}, {0.25f, 0.27f, 0.33f, 1}},
    {{0.11f, 0.12f, 0.16f, 1}, {0.98f, 0.98f, 0.98f, 1}, {1.0f, 0.80f, 0.30f, 1}},
};
constexpr Color kPage{0.6f, 0.6f, 0.62f, 1};

// Where a picture of the sheet sits, in screen pixels (y up, from the bottom left).
struct Cell {
    std::string picture;
    engine::Bounds at;
    Color tint;
    Color background;
};

engine::RectTransform& Rect(engine::Scene& scene, const std::string& name, engine::Entity& parent,
                            float left, float top, float width, float height) {
    auto& rect = scene.CreateEntity(name, &parent).AddComponent<engine::RectTransform>();
    // From the sheet's top left, in pixels.
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.offsetMin = {left, -(top + height)};
    rect.offsetMax = {left + width, -top};
    return rect;
}

void Label(engine::Scene& scene, engine::Entity& parent, const std::string& text, float left,
           float top, float width, float height, float size, Color color,
           engine::TextAlignment alignment = engine::TextAlignment::Centre) {
    auto& rect = Rect(scene, "Label " + text, parent, left, top, width, height);
    auto& label = rect.GetEntity().AddComponent<engine::UIText>(text, size);
    label.color = color;
    label.alignment = alignment;
}

std::vector<Cell> BuildSheet(engine::Scene& scene) {
    scene.CreateEntity("Camera").AddComponent<engine::Camera>().backgroundColor = kPage;
    engine::Entity& root = scene.CreateEntity("Sheet");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;  // a unit a pixel
    std::vector<Cell> cells;
    for (std::size_t s = 0; s < std::size(kSections); ++s) {
        const Section& section = kSections[s];
        const float left = kLabelWidth + static_cast<float>(s) * kSectionWidth;
        auto& panel = Rect(scene, "Section", root, left, 0, kSectionWidth, kSheetHeight);
        panel.GetEntity().AddComponent<engine::UIImage>("", section.background);
        const Color ink = s == 0 ? Color{0.1f, 0.1f, 0.12f, 1} : Color{0.9f, 0.9f, 0.9f, 1};
        const float columns[] = {kGap, 2 * kGap + kLarge, 3 * kGap + 2 * kLarge,
                                 4 * kGap + 2 * kLarge + kSmall};
        Label(scene, root, "filled", left + columns[0], 14, kLarge, 40, 24, ink);
        Label(scene, root, "outlined", left + columns[1], 14, kLarge, 40, 24, ink);
        Label(scene, root, "at 40 px", left + columns[2] - kGap, 14, 2 * kSmall + 3 * kGap, 40, 24,
              ink);
        for (const PuzzleGadget gadget : AllGadgets()) {
            const float top = kHeader + static_cast<float>(gadget) * kRowHeight;
            for (int c = 0; c < 4; ++c) {
                const bool outlined = c % 2 == 1;
                const int side = c < 2 ? kLarge : kSmall;
                const std::string picture = outlined ? glissade::GadgetIconOutlinedName(gadget)
                                                     : glissade::GadgetIconName(gadget);
                const float y = top + (kLarge - static_cast<float>(side)) / 2;
                const Color tint = outlined ? section.outlined : section.filled;
                auto& rect = Rect(scene, picture, root, left + columns[c], y,
                                  static_cast<float>(side), static_cast<float>(side));
                rect.GetEntity().AddComponent<engine::UIImage>(picture, tint);
                const engine::Vec2 min{left + columns[c], kSheetHeight - y - side};
                cells.push_back(
                    {picture,
                     {min, min + engine::Vec2{static_cast<float>(side), static_cast<float>(side)}},
                     tint,
                     section.background});
            }
        }
    }
    for (const PuzzleGadget gadget : AllGadgets()) {
        const float top = kHeader + static_cast<float>(gadget) * kRowHeight;
        Label(scene, root,
              fmt::format("{:>2}  {}", static_cast<int>(gadget), glissade::NameOf(gadget)), 16, top,
              kLabelWidth - 24, kLarge, 26, {0.05f, 0.05f, 0.08f, 1}, engine::TextAlignment::Left);
    }
    return cells;
}

// The renderer draws each icon at 40 pixels as the picture reduced to that size says,
// tinted over its background; with GLISSADE_SAVE_GADGET_SHEET=FILE.png the sheet is
// saved to look at (scripts/gadget-icon-sheet writes docs/screenshots/gadget-icons.png).
TEST(GadgetIconSheet, TheRendererDrawsEveryIconAsPaintedAtFortyPixelsAndLarger) {
    engine::Engine engine;
    glissade::AddGamePictures(engine.Pictures());
    platform::SdlFrontEnd frontEnd(
        engine, {kSheetWidth, kSheetHeight, false, "gadget icons", true, {}, {}, false});
    std::vector<Cell> cells;
    engine.RegisterScene(0, "gadget icons",
                         [&](engine::Scene& scene) { cells = BuildSheet(scene); });
    engine.LoadSceneNow(0);
    frontEnd.RunFrame();
    const Image shot = frontEnd.Capture();
    if (const char* file = std::getenv("GLISSADE_SAVE_GADGET_SHEET"))
        platform::SdlFrontEnd::SavePng(shot, file);

    ASSERT_EQ(cells.size(), 2u * 4u * 13u);
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.picture);
        const int side = static_cast<int>(cell.at.Size().x);
        const Image expected =
            platform::Resample(*engine.Pictures().Find(cell.picture), side, side);
        float error = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const float a =
                    expected.rgba[(static_cast<std::size_t>(y) * side + x) * 4 + 3] / 255.0f;
                // Rows of the capture run from the top.
                const int sx = static_cast<int>(cell.at.min.x) + x;
                const int sy = shot.height - static_cast<int>(cell.at.max.y) + y;
                const std::uint8_t* pixel =
                    &shot.rgba[(static_cast<std::size_t>(sy) * shot.width + sx) * 4];
                const float seen[] = {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f};
                const float tint[] = {cell.tint.r, cell.tint.g, cell.tint.b};
                const float back[] = {cell.background.r, cell.background.g, cell.background.b};
                for (int c = 0; c < 3; ++c)
                    error += std::abs(seen[c] - (back[c] + (tint[c] - back[c]) * a));
            }
        }
        EXPECT_LT(error / static_cast<float>(3 * side * side), 0.02f);
    }
}

}  // namespace
