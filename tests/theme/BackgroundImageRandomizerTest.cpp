/*
 * Checks that a level's background is a pure function of its scene name and the number of
 * pictures. The first two tests call PlacementFor directly, for pinned results and for the ranges
 * of its draws; the last loads a level, compares the picture in the scene with the placement
 * computed for its name, then loads it again and expects no change.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "content/pictures/BackgroundPictures.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/LevelHarness.h"
#include "theme/BackgroundImageRandomizer.h"

namespace glissade::testing {
namespace {

using Placement = BackgroundImageRandomizer::Placement;

// A tuple brings equality and ordering, which the comparisons and the std::set below rely on.
auto Tie(const Placement& p) {
    return std::make_tuple(p.index, p.scale, p.x, p.y, p.angle);
}

TEST(BackgroundImageRandomizer, AScenesNameAlwaysGivesTheSamePlacement) {
    // Pinned (worked out apart from the game, from the definitions of FNV-1a and the
    // Mersenne twister): a change here moves every level's background on every phone.
    struct Case {
        const char* scene;
        Placement expected;
    };
    // The picture count is a fixed 6 and not the size of the shipped list, so adding a picture
    // does not disturb these pinned values.
    for (const Case& c :
         {Case{"first-flick", {0, 6, 7, -9, 21}}, Case{"long-haul", {2, 6, 5, 4, -66}}}) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(Tie(BackgroundImageRandomizer::PlacementFor(c.scene, 6)), Tie(c.expected));
    }
}

TEST(BackgroundImageRandomizer, DrawsStayInTheirRangesAndDifferFromSceneToScene) {
    std::set<std::size_t> pictures;
    std::set<std::tuple<std::size_t, int, int, int, int>> placements;
    for (int i = 0; i < 200; ++i) {
        const Placement p =
            BackgroundImageRandomizer::PlacementFor("level-" + std::to_string(i), 5);
        EXPECT_LT(p.index, 5u);
        EXPECT_TRUE(p.scale >= 4 && p.scale <= 7);
        EXPECT_TRUE(p.x >= -10 && p.x <= 9);
        EXPECT_TRUE(p.y >= -10 && p.y <= 9);
        EXPECT_TRUE(p.angle >= -90 && p.angle <= 89);
        pictures.insert(p.index);
        placements.insert(Tie(p));
    }
    // The names are fixed, so the outcome is the same on every run. With 5 pictures, 4 scales, 20
    // by 20 positions and 180 angles there are 1,440,000 placements, and 200 names should hardly
    // ever collide; the bound of 190 leaves room for a few that do.
    EXPECT_EQ(pictures.size(), 5u);      // every picture is used
    EXPECT_GT(placements.size(), 190u);  // names rarely share a placement
}

TEST(BackgroundImageRandomizer, ALevelLoadedTwiceShowsItsBackgroundInTheSamePlace) {
    LevelHarness level(LevelText("#####\n#a..#\n#####\n"));
    // Looks the picture up anew on each call, because loading the scene again replaces its
    // entities and an old pointer would no longer be valid.
    auto snapshot = [&] {
        engine::Entity* picture = level.Scene().Find("Background Picture");
        EXPECT_NE(picture, nullptr);
        const auto* sprite = picture->GetComponent<engine::SpriteRenderer>();
        return std::make_tuple(sprite->Picture(), picture->LocalScale(), picture->LocalPosition(),
                               picture->LocalRotation());
    };
    const auto first = snapshot();
    const Placement expected =
        BackgroundImageRandomizer::PlacementFor("test-level", BackgroundPictureNames().size());
    EXPECT_EQ(std::get<0>(first), BackgroundPictureNames()[expected.index]);
    // The values are small whole numbers, which a float holds exactly, so comparing without a
    // tolerance is sound.
    const auto s = static_cast<float>(expected.scale);
    EXPECT_EQ(std::get<1>(first), (engine::Vec3{s, s, 1}));
    EXPECT_EQ(std::get<2>(first),
              (engine::Vec3{static_cast<float>(expected.x), static_cast<float>(expected.y), 0}));
    EXPECT_EQ(std::get<3>(first), static_cast<float>(expected.angle));

    level.engine.LoadSceneNow(6);
    level.RunFrames(2);
    EXPECT_EQ(snapshot(), first);
}

}  // namespace
}  // namespace glissade::testing
