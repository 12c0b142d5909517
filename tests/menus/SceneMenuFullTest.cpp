#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "content/pictures/BadgePictures.h"
#include "content/pictures/PictureFactory.h"
#include "content/screens/HomeScreen.h"
#include "engine/core/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIButton.h"
#include "menus/MainMenu.h"
#include "menus/SceneMenuFull.h"
#include "menus/SceneMenuIcon.h"
#include "progress/GameSession.h"
#include "tests/menus/TestCatalogue.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/PicturePixels.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

TEST(SceneMenuFull, ColumnsFollowThePhysicalWidthOfTheScreen) {
    struct Case {
        const char* screen;
        float widthPixels, dpi;
        int columns;
    };
    for (const Case& c : {Case{"a phone 2.5 inches wide", 1000, 400, 3},
                          Case{"a tablet 6 inches wide", 1800, 300, 4},
                          Case{"a screen that gives no density", 1080, 0, 4}}) {
        EXPECT_EQ(SceneMenuFull::ColumnsFor(c.widthPixels, c.dpi), c.columns) << c.screen;
    }
    const SceneMenuFull::Layout layout = SceneMenuFull::LayoutFor(800, 3);
    EXPECT_FLOAT_EQ(layout.margin, 20);
    EXPECT_FLOAT_EQ(layout.cellWidth, 240);
    EXPECT_NEAR(layout.cellHeight, 240 / 0.6143791f + 190, 1e-3);
    EXPECT_NEAR(layout.cellHeight, 581, 0.5);
}

// The home screen over a catalogue of `count` plain levels, on a 1080 x 1920 screen that
// gives no density (four columns), after `solved` were solved.
struct Home {
    Home(int count, const std::vector<int>& solved) {
        const auto catalogue = TestCatalogue(count);
        SolveInSession(*session, catalogue, solved);
        assets = ShippedAssets();
        assets.session = session;
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine.Input().screenDpi = 0;
        engine.RegisterScene(0, "home",
                             [this](engine::Scene& scene) { BuildHomeScreen(scene, assets); });
        for (const SceneReference& level : catalogue->levels)
            engine.RegisterScene(level.levelSceneBuildIndex, level.levelName,
                                 [](engine::Scene& scene) { scene.CreateEntity("Level"); });
        Open();
    }
    void Open() {
        engine.LoadSceneNow(0);
        engine.RunFrames(2);
    }
    SceneMenuFull& Grid() { return *engine.CurrentScene().FindObjectOfType<SceneMenuFull>(); }
    // The texts shown under the grid's content with a name, in creation order.
    std::vector<std::string> Texts(const char* name) {
        std::vector<std::string> out;
        for (const auto& child : Grid().Content.Get()->Children()) {
            if (child->Name() != name || !child->ActiveSelf())
                continue;
            auto* text = child->GetComponent<engine::UIText>();
            auto* mark = child->GetComponentInChildren<engine::UIImage>(true);
            out.push_back(fmt::format("{}{}", text ? text->text : "",
                                      mark && mark->GetEntity().ActiveSelf() ? "+mark" : ""));
        }
        return out;
    }

    TempFolder folder;
    std::shared_ptr<GameSession> session = std::make_shared<GameSession>(folder.Path());
    GameAssets assets;
    engine::Engine engine;
};

TEST(SceneMenuFull, ThirtyLevelsInFourColumnsMakeStagesOfThreeRowsAndARowAndAHalf) {
    Home home(30, {});
    SceneMenuFull& grid = home.Grid();
    ASSERT_EQ(grid.icons.size(), 30u);
    EXPECT_EQ(home.Texts("Stage Title"),
              (std::vector<std::string>{"Stage 1", "Stage 2", "Stage 3"}));
    // Rows per stage: the distinct heights of its tiles; columns by the level's position.
    std::map<int, std::set<float>> rows;
    for (std::size_t i = 0; i < grid.icons.size(); ++i) {
        engine::RectTransform& rect = *grid.icons[i].Get()->ParentRectTransform.Get();
        rows[static_cast<int>(i) / 12].insert(rect.AnchoredPosition().y);
        if (i % 4 == 0) {
            EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 1080.0f / 40) << i;
        }
    }
    EXPECT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(rows[1].size(), 3u);
    EXPECT_EQ(rows[2].size(), 2u);  // a row of four and a row of two
    // A new game: only the first level is open, and no stage has a count.
    EXPECT_EQ(grid.icons[0].Get()->State(), LevelState::Available);
    EXPECT_EQ(grid.icons[1].Get()->State(), LevelState::Locked);
    EXPECT_EQ(grid.icons[1].Get()->Title.Get()->text, "");
    EXPECT_TRUE(home.Texts("Stage Progress").empty());
}

TEST(SceneMenuFull, AStageShowsItsCountUntilItIsCompleteThenItsMark) {
    std::vector<int> solved = {0, 1, 2, 3, 4};
    for (int i = 12; i < 24; ++i)
        solved.push_back(i);
    Home home(36, solved);
    // Stage 1: five of twelve, no mark; stage 2: the mark, no count; stage 3: neither.
    EXPECT_EQ(home.Texts("Stage Progress"), (std::vector<std::string>{"5/12", "+mark"}));
    SceneMenuIcon& done = *home.Grid().icons[0].Get();
    EXPECT_EQ(done.State(), LevelState::Completed);
    EXPECT_TRUE(done.CompletedView.Get()->ActiveSelf());
    EXPECT_FALSE(done.LockedView.Get()->ActiveSelf());
    EXPECT_EQ(done.Title.Get()->text, "Level 0");
}

TEST(SceneMenuFull, AShortLastStageCountsTheLevelsItHolds) {
    // Twelve, twelve and the one final level; the mark once that level is solved.
    struct Case {
        std::vector<int> solved;
        std::vector<std::string> lines;
    };
    std::vector<int> all;
    for (int i = 0; i < 25; ++i)
        all.push_back(i);
    std::vector<int> lastTwo = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    lastTwo.push_back(24);
    const Case cases[] = {
        {all, {"+mark", "+mark", "+mark"}},
        {lastTwo, {"+mark", "+mark"}},
        {{0, 1, 24}, {"2/12", "+mark"}},
    };
    for (const Case& c : cases) {
        Home home(25, c.solved);
        EXPECT_EQ(home.Texts("Stage Progress"), c.lines);
    }
}

// A tile is drawn in its level's colours: the card in the level's backdrop, on which the
// level's interface colour is known to read (a light title of a dark look on a white card
// would vanish).
TEST(SceneMenuFull, EachTileIsACardInItsLevelsOwnBackdrop) {
    Home home(12, {0, 1, 2, 3, 4, 5});
    const auto& schemes = home.assets.colorSchemeManager->colorSchemes;
    ASSERT_GE(schemes.size(), 2u);
    auto catalogue = TestCatalogue(12);
    for (std::size_t i = 0; i < catalogue->levels.size(); ++i)
        catalogue->levels[i].colorSchemeIndex = static_cast<int>(i % schemes.size());
    SolveInSession(*home.session, catalogue, {0, 1, 2, 3, 4, 5});
    home.Open();
    const auto& icons = home.Grid().icons;
    ASSERT_EQ(icons.size(), 12u);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const SceneMenuIcon& tile = *icons[i].Get();
        const ColorScheme& scheme = schemes[i % schemes.size()];
        EXPECT_EQ(tile.Card.Get()->color, LevelBackdrop(scheme)) << i;
        EXPECT_EQ(tile.Title.Get()->color, scheme.UI) << i;
    }
    EXPECT_NE(icons[0].Get()->Card.Get()->color, icons[1].Get()->Card.Get()->color);
}

// A level's badge shows in its tile's corner; a tile without one shows none. Every badge a
// level file may name is a picture the game paints: a round seal, solid in the middle and
// clear in the corners.
TEST(SceneMenuFull, ATileWearsItsLevelsBadge) {
    Home home(3, {0});
    auto catalogue = TestCatalogue(3);
    catalogue->levels[1].menuBadge = MenuBadgePicture("challenge");
    SolveInSession(*home.session, catalogue, {0});
    home.Open();
    const auto& icons = home.Grid().icons;
    ASSERT_EQ(icons.size(), 3u);
    const auto badge = [&](std::size_t i) { return icons[i].Get()->BadgeImages.at(0).Get(); };
    EXPECT_TRUE(badge(1)->Enabled());
    EXPECT_EQ(badge(1)->picture, "badge-challenge");
    EXPECT_FALSE(badge(0)->Enabled());
    EXPECT_FALSE(badge(2)->Enabled());

    engine::PictureRegistry pictures;
    AddGamePictures(pictures);
    for (std::string_view name : kMenuBadgeNames) {
        SCOPED_TRACE(name);
        const engine::Image& image = RequirePicture(pictures, MenuBadgePicture(name));
        EXPECT_EQ(Alpha(image, image.width / 2, image.height / 2), 255);
        EXPECT_EQ(Alpha(image, 1, 1), 0);
    }
}

// The par mark beside a solved tile's best is told apart from the level badges at a glance:
// a round disc where they are scalloped seals, blue where they are green and red.
TEST(SceneMenuFull, TheParMarkIsARoundBlueDiscUnlikeTheBadges) {
    engine::PictureRegistry pictures;
    AddGamePictures(pictures);
    const engine::Image& mark = RequirePicture(pictures, kParMarkPicture);
    const auto at = [](const engine::Image& image, float radius, float angle) {
        const float half = static_cast<float>(image.width) / 2;
        return Alpha(image, static_cast<int>(half + radius * half * std::cos(angle)),
                     static_cast<int>(half + radius * half * std::sin(angle)));
    };
    // Solid to 0.8 of the way out and clear past 0.94 in every direction: a seal's scallops
    // reach out past the one and back inside the other.
    for (int step = 0; step < 48; ++step) {
        const float angle = static_cast<float>(step) * 6.2831853f / 48;
        EXPECT_EQ(at(mark, 0.8f, angle), 255) << step;
        EXPECT_EQ(at(mark, 0.94f, angle), 0) << step;
    }
    const auto mean = [](const engine::Image& image) {
        std::array<double, 3> sum{};
        double count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (Alpha(image, x, y) == 255) {
                    for (int c = 0; c < 3; ++c)
                        sum[static_cast<std::size_t>(c)] += Channel(image, x, y, c) / 255.0;
                    ++count;
                }
        for (double& channel : sum)
            channel /= count;
        return sum;
    };
    const auto markColour = mean(mark);
    EXPECT_GT(markColour[2], markColour[0] + 0.3);  // blue
    for (std::string_view name : kMenuBadgeNames) {
        SCOPED_TRACE(name);
        const engine::Image& badge = RequirePicture(pictures, MenuBadgePicture(name));
        const auto badgeColour = mean(badge);
        double apart = 0;
        for (std::size_t c = 0; c < 3; ++c)
            apart += std::abs(markColour[c] - badgeColour[c]);
        EXPECT_GT(apart, 0.4);
        int notRound = 0;
        for (int step = 0; step < 48; ++step) {
            const float angle = static_cast<float>(step) * 6.2831853f / 48;
            if (at(badge, 0.8f, angle) != 255 || at(badge, 0.94f, angle) != 0)
                ++notRound;
        }
        EXPECT_GT(notRound, 0);
    }
}

TEST(SceneMenuFull, AfterAResetTheHomeScreenShowsANewGame) {
    Home home(30, {0, 1, 2, 3, 4});
    EXPECT_EQ(home.Texts("Stage Progress"), (std::vector<std::string>{"5/12"}));
    home.engine.CurrentScene().FindObjectOfType<MainMenu>()->ResetGame();
    home.engine.RunFrames(90);  // the way home takes a second
    ASSERT_EQ(home.engine.CurrentScene().Name(), "home");
    EXPECT_TRUE(home.Texts("Stage Progress").empty());
    const auto& icons = home.Grid().icons;
    EXPECT_EQ(icons[0].Get()->State(), LevelState::Available);
    for (std::size_t i = 1; i < icons.size(); ++i)
        EXPECT_EQ(icons[i].Get()->State(), LevelState::Locked) << i;
}

TEST(SceneMenuFull, ALockedTileDoesNothingAndAnOpenOneLoadsItsLevel) {
    Home home(30, {});
    home.Grid().icons[1].Get()->LoadScene();
    home.engine.RunFrames(120);
    EXPECT_EQ(home.engine.CurrentScene().Name(), "home");
    home.Grid().icons[0].Get()->LoadScene();
    home.engine.RunFrames(120);  // the transition, then the level
    EXPECT_EQ(home.engine.CurrentScene().Name(), "level-0");
}

// Whether the tile's whole card is inside the grid's viewport.
bool OnScreen(SceneMenuIcon& tile, engine::ScrollRect& view) {
    const auto card = tile.ParentRectTransform.Get()->ScreenRect();
    const auto viewport = view.GetEntity().GetComponent<engine::RectTransform>()->ScreenRect();
    return card && viewport && card->min.y >= viewport->min.y - 0.5f &&
           card->max.y <= viewport->max.y + 0.5f;
}

// The grid opens at the level Continue plays, whatever tile was tapped last: a new game at
// the top, a game half way at the next level to solve.
TEST(SceneMenuFull, TheGridOpensAtTheNextLevelToSolve) {
    Home fresh(60, {});
    EXPECT_FLOAT_EQ(fresh.Grid().ScrollRect.Get()->ScrollOffset(), 0);

    std::vector<int> solved;
    for (int i = 0; i < 30; ++i)
        solved.push_back(i);
    Home home(60, solved);
    engine::ScrollRect& view = *home.Grid().ScrollRect.Get();
    EXPECT_GT(view.ScrollOffset(), 0);
    EXPECT_TRUE(OnScreen(*home.Grid().icons[30].Get(), view));
    EXPECT_FALSE(OnScreen(*home.Grid().icons[0].Get(), view));
    EXPECT_FLOAT_EQ(view.ScrollOffset(), home.Grid().OpeningScrollOffset());

    // The player scrolls to the top and opens the first level; back home, the grid is at
    // level 30 again, not at the tile tapped. Leaving still saves the position in the save
    // game, whose format keeps it.
    view.ScrollToTop();
    home.Grid().icons[0].Get()->LoadScene();
    home.engine.RunFrames(120);
    ASSERT_TRUE(home.session->SaveGame().LevelMenuScrollPosition().has_value());
    EXPECT_FLOAT_EQ(*home.session->SaveGame().LevelMenuScrollPosition(), 1);
    home.Open();
    EXPECT_TRUE(OnScreen(*home.Grid().icons[30].Get(), *home.Grid().ScrollRect.Get()));
    EXPECT_GT(home.Grid().ScrollRect.Get()->ScrollOffset(), 0);
    // A tap on the game's name goes back to the top.
    home.engine.CurrentScene().Find("Game Title")->GetComponent<engine::UIButton>()->Activate();
    EXPECT_FLOAT_EQ(home.Grid().ScrollRect.Get()->NormalizedPosition(), 1);
}

// A new player sees the first stage's title right under the header, and the first rows
// of tiles, locked ones with their veil: no empty band between the header and the grid.
TEST(SceneMenuFull, ANewGameShowsTheTopRowsWithNoEmptyBand) {
    Home home(30, {});
    engine::ScrollRect& view = *home.Grid().ScrollRect.Get();
    const auto viewport = view.GetEntity().GetComponent<engine::RectTransform>()->ScreenRect();
    ASSERT_TRUE(viewport.has_value());
    engine::Entity* title = home.Grid().Content.Get()->FindChild("Stage Title");
    ASSERT_NE(title, nullptr);
    const auto heading = title->GetComponent<engine::RectTransform>()->ScreenRect();
    ASSERT_TRUE(heading.has_value());
    // The heading within a margin of the grid's top (y up: max is the top).
    const float margin = SceneMenuFull::LayoutFor(1080, 4).margin;
    EXPECT_NEAR(viewport->max.y - heading->max.y, margin, 1);
    // The first row in sight, and the second coming in under it (the header's daily
    // puzzle and endless run take what was the rest of it): the open first level and
    // locked ones beside and under it.
    const auto& icons = home.Grid().icons;
    EXPECT_TRUE(OnScreen(*icons[0].Get(), view));
    const auto second = icons[4].Get()->ParentRectTransform.Get()->ScreenRect();
    ASSERT_TRUE(second.has_value());
    EXPECT_GT(second->max.y, viewport->min.y + 100) << "the second row's top is in sight";
    EXPECT_EQ(icons[4].Get()->State(), LevelState::Locked);
    EXPECT_TRUE(icons[4].Get()->LockedView.Get()->ActiveInHierarchy());
}

}  // namespace
}  // namespace glissade::testing
