// The game in a real SDL window (the offscreen driver): what the player sees, and a level
// solved by mouse drags that go through SDL's event queue like a player's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "content/GameAssets.h"
#include "content/pictures/PictureFactory.h"
#include "core/Block.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "flow/BuildIndex.h"
#include "flow/LevelCompletionDialog.h"
#include "flow/SceneManager.h"
#include "gadgets/Goal.h"
#include "menus/SceneMenuFull.h"
#include "menus/SceneMenuIcon.h"
#include "platform/net/CurlTransport.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "play/GamePlay.h"
#include "play/GameScenes.h"
#include "play/LevelLoading.h"
#include "progress/GameSession.h"
#include "reports/LevelLogSend.h"
#include "tests/stats/StatsProcess.h"
#include "tests/support/RunGlissade.h"
#include "tests/support/TempFolder.h"

namespace glissade {
namespace {

struct Window {
    // With a session, the whole game's scenes: the level saves, and the dialog leads on.
    // With `home`, the game starts as a player's does, on the home screen.
    // With `reports`, a solved level's statistics go there.
    explicit Window(const std::string& levelName, int width, int height,
                    std::shared_ptr<GameSession> session = nullptr, bool home = false,
                    std::shared_ptr<IReportSender> reports = nullptr) {
        assets = LoadGameAssets(DefaultContentFolder());
        assets.reportSender = std::move(reports);
        level = LoadNamedLevel(assets, levelName);
        AddGamePictures(engine.Pictures());
        frontEnd = std::make_unique<platform::SdlFrontEnd>(
            engine, platform::WindowOptions::Offscreen(width, height));
        if (session) {
            assets.session = session;
            scenes = RegisterGameScenes(engine, assets, session, home ? nullptr : &level);
            engine.LoadSceneNow(scenes->startBuildIndex);
        } else {
            StartLevelScene(engine, assets, level);
        }
        frontEnd->RunFrame();
    }

    // Presses and releases the mouse on the middle of a user interface element.
    void Tap(const std::string& name) {
        engine::Entity* entity = engine.CurrentScene().Find(name);
        ASSERT_NE(entity, nullptr) << name;
        const auto rect = entity->GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_TRUE(rect) << name;
        const engine::Vec2 middle = (rect->min + rect->max) * 0.5f;
        const SDL_Point at{static_cast<int>(middle.x),
                           static_cast<int>(engine.Input().screenHeight - middle.y)};
        PushMouse(SDL_MOUSEMOTION, at);
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        frontEnd->RunFrame();
        PushMouse(SDL_MOUSEBUTTONUP, at);
        frontEnd->RunFrame();
    }
    void RunSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) + 2; ++i)
            frontEnd->RunFrame();
    }

    // The window pixel (from the top left) that shows a world point.
    SDL_Point PixelOf(engine::Vec2 world) {
        const auto* camera = engine.CurrentScene().FindObjectOfType<engine::Camera>();
        const engine::Vec2 screen =
            camera->WorldToScreen(world, {static_cast<float>(engine.Input().screenWidth),
                                          static_cast<float>(engine.Input().screenHeight)});
        return {static_cast<int>(std::lround(screen.x)),
                static_cast<int>(std::lround(engine.Input().screenHeight - screen.y))};
    }

    Block& BlockAt(int column, int row) {
        for (Block* block : engine.CurrentScene().FindObjectsOfType<Block>()) {
            const Square at = level.SquareAt(block->GetEntity().Position());
            if (at.column == column && at.row == row)
                return *block;
        }
        throw std::runtime_error("no block on that square");
    }

    static void PushMouse(Uint32 type, SDL_Point at) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = at.x;
            event.motion.y = at.y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Presses on the block, drags it half a square in steps, releases, and waits for the
    // turn to end.
    void Drag(int column, int row, int dx, int dy) {
        const engine::Vec3 at = BlockAt(column, row).GetEntity().Position();
        const engine::Vec2 from{at.x, at.y};
        PushMouse(SDL_MOUSEBUTTONDOWN, PixelOf(from));
        frontEnd->RunFrame();
        for (int step = 1; step <= 5; ++step) {
            const float t = 0.1f * static_cast<float>(step);
            PushMouse(SDL_MOUSEMOTION, PixelOf({from.x + t * static_cast<float>(dx),
                                                from.y - t * static_cast<float>(dy)}));
            frontEnd->RunFrame();
        }
        // To look at the drag arrow: GLISSADE_SAVE_WINDOW_TEST=/tmp/drag.png
        if (const char* file = std::getenv("GLISSADE_SAVE_WINDOW_TEST"))
            platform::SdlFrontEnd::SavePng(frontEnd->Capture(), file);
        PushMouse(SDL_MOUSEBUTTONUP, PixelOf({from.x + 0.5f * static_cast<float>(dx),
                                              from.y - 0.5f * static_cast<float>(dy)}));
        frontEnd->RunFrame();
        auto* moves = engine.CurrentScene().FindObjectOfType<ItemMoveManager>();
        for (int frame = 0; frame < 600 && moves->Busy(); ++frame)
            frontEnd->RunFrame();
    }

    engine::Engine engine;
    GameAssets assets;
    LevelData level;
    std::optional<GameScenes> scenes;
    std::unique_ptr<platform::SdlFrontEnd> frontEnd;
};

TEST(WindowPlay, ATwoTargetLevelIsSolvedByMouseDrags) {
    // Small, since the offscreen driver draws in software.
    Window window("twin-targets", 360, 640);
    auto* goal = window.engine.CurrentScene().FindObjectOfType<Goal>();
    ASSERT_NE(goal, nullptr);
    auto* moves = window.engine.CurrentScene().FindObjectOfType<ItemMoveManager>();

    window.Drag(1, 1, 1, 0);
    EXPECT_EQ(moves->MoveCount(), 1);
    EXPECT_FALSE(goal->Achieved());
    window.Drag(1, 3, 1, 0);
    window.Drag(6, 3, 0, 1);

    EXPECT_EQ(moves->MoveCount(), 3);
    EXPECT_TRUE(goal->Achieved());
    EXPECT_NO_THROW(window.BlockAt(6, 1));
    EXPECT_NO_THROW(window.BlockAt(6, 4));
}

TEST(WindowPlay, TheScreenshotShowsTheLevelInItsSchemeColours) {
    Window window("first-flick", 1080, 1920);
    for (int i = 0; i < 10; ++i)
        window.frontEnd->RunFrame();
    const engine::Image image = window.frontEnd->Capture();
    ASSERT_EQ(image.width, 1080);
    ASSERT_EQ(image.height, 1920);

    const auto pixel = [&](SDL_Point p) {
        const std::size_t i =
            (static_cast<std::size_t>(p.y) * 1080 + static_cast<std::size_t>(p.x)) * 4;
        return engine::Color{image.rgba[i] / 255.0f, image.rgba[i + 1] / 255.0f,
                             image.rgba[i + 2] / 255.0f, 1};
    };
    const auto distance = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };

    // Not blank: the picture holds many different colours.
    int changes = 0;
    for (std::size_t i = 4; i < image.rgba.size(); i += 4 * 97)
        changes += image.rgba[i] != image.rgba[i - 4] || image.rgba[i + 2] != image.rgba[i - 2];
    EXPECT_GT(changes, 50);

    const ColorScheme* scheme = LevelColorScheme(window.engine.CurrentScene());
    ASSERT_NE(scheme, nullptr);
    // The block's face, a little above its centre, away from the arrow decals.
    const auto centre = [&](int column, int row, float up) {
        const engine::Vec3 c = window.level.CentreOf({column, row});
        return window.PixelOf({c.x, c.y + up});
    };
    const engine::Color block = pixel(centre(1, 1, 0.15f));
    EXPECT_LT(distance(block, scheme->block), 0.25f) << block.r << " " << block.g << " " << block.b;
    const engine::Color floor = pixel(centre(4, 1, 0.2f));
    EXPECT_LT(distance(floor, scheme->floor), 0.1f) << floor.r << " " << floor.g << " " << floor.b;
    const engine::Color wall = pixel(centre(4, 0, 0.0f));
    EXPECT_LT(distance(wall, scheme->wall), 0.25f) << wall.r << " " << wall.g << " " << wall.b;
    EXPECT_GT(distance(block, floor), 0.5f);
}

TEST(WindowPlay, TheScreenshotCommandPlaysFlicksFirstAndRefusesBadOnes) {
    testing::TempFolder folder;
    const auto shot = folder.Path() / "moved.png";
    const auto made = testing::RunGlissade(
        "screenshot level:first-flick --flick 1,1,1,0 --frames 5 "
        "--size 320x240 --out '" +
        shot.string() + "'");
    EXPECT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(std::filesystem::exists(shot));

    const auto bad = testing::RunGlissade("screenshot level:first-flick --flick 1,1,0,0 --out '" +
                                          (folder.Path() / "bad.png").string() + "'");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("bad flick '1,1,0,0'"), std::string::npos) << bad.out;
    const auto empty = testing::RunGlissade("screenshot level:first-flick --flick 3,1,1,0 --out '" +
                                            (folder.Path() / "empty.png").string() + "'");
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.out.find("no block on square (3, 1)"), std::string::npos) << empty.out;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "empty.png"));
}

}  // namespace
}  // namespace glissade

namespace glissade {
namespace {

TEST(WindowPlay, TheTransitionCoverSpreadsOverTheWholeScreen) {
    Window window("twin-targets", 360, 640);
    auto* controller = window.engine.CurrentScene().FindObjectOfType<SceneManager>();
    ASSERT_NE(controller, nullptr);
    controller->LevelCompleted(false);  // on the way out
    for (int frame = 0; frame < 40; ++frame)
        window.frontEnd->RunFrame();
    const engine::Image shot = window.frontEnd->Capture();
    // To look at it: GLISSADE_SAVE_TRANSITION=/tmp/transition.png
    if (const char* file = std::getenv("GLISSADE_SAVE_TRANSITION"))
        platform::SdlFrontEnd::SavePng(shot, file);
    const ColorScheme& scheme = window.assets.colorSchemeManager->colorSchemes.at(
        static_cast<std::size_t>(window.level.reference.colorSchemeIndex));
    // Corners and middle alike show the cover, in the level's block colour.
    for (const auto& [x, y] : {std::pair{2, 2}, {357, 2}, {2, 637}, {357, 637}, {180, 320}}) {
        const std::size_t i = (static_cast<std::size_t>(y) * 360 + static_cast<std::size_t>(x)) * 4;
        const float r = shot.rgba[i] / 255.0f;
        const float g = shot.rgba[i + 1] / 255.0f;
        const float b = shot.rgba[i + 2] / 255.0f;
        // The tiles shade the tint from 0.5 to full; the hue is the block's.
        const float scale =
            std::max({r / std::max(scheme.block.r, 0.01f), g / std::max(scheme.block.g, 0.01f),
                      b / std::max(scheme.block.b, 0.01f)});
        EXPECT_GT(scale, 0.4f) << x << "," << y;
        EXPECT_NEAR(r, scheme.block.r * scale, 0.12f) << x << "," << y;
        EXPECT_NEAR(b, scheme.block.b * scale, 0.12f) << x << "," << y;
    }
}

}  // namespace
}  // namespace glissade

namespace glissade {
namespace {

TEST(WindowPlay, ALevelIsSolvedByMouseAndTheDialogAndControlsAreTapped) {
    testing::TempFolder data;
    auto session = std::make_shared<GameSession>(data.Path(), 1);
    Window window("long-haul", 360, 640, session);
    const int levelIndex = window.engine.CurrentScene().BuildIndex();

    // Restart from the level's own button: a new start.
    window.Tap("Restart Button");
    window.RunSeconds(1.2);  // out, in, and the cover gone (it takes presses while it shows)
    EXPECT_EQ(session->SaveGame().startsForLevel.ValueOr(window.level.reference.guid, 0), 2);

    window.Drag(1, 1, 0, 1);
    window.Drag(1, 7, 1, 0);
    window.RunSeconds(1.5);  // the dialog comes in
    ASSERT_TRUE(session->SaveGame().IsLevelCompleted(window.level.reference));
    auto* dialog = window.engine.CurrentScene().FindObjectOfType<LevelCompletionDialog>();
    ASSERT_NE(dialog, nullptr);

    // Next: the transition, then the next level to play.
    window.Tap("Next Button");
    window.RunSeconds(1.8);  // out, in, and the cover gone
    EXPECT_NE(window.engine.CurrentScene().BuildIndex(), levelIndex);
    EXPECT_FALSE(
        window.engine.CurrentScene().FindObjectOfType<ItemMoveManager>()->IsLevelComplete());

    // Back: home.
    window.Tap("Back Button");
    window.RunSeconds(0.6);
    EXPECT_EQ(window.engine.CurrentScene().BuildIndex(), kHomeBuildIndex);
}

TEST(WindowPlay, AResizedWindowLaysTheHomeGridOutAgainAndItsTilesStillOpenTheirLevels) {
    testing::TempFolder data;
    auto session = std::make_shared<GameSession>(data.Path(), 1);
    Window window("first-flick", 1000, 560, session, true);
    engine::Engine& engine = window.engine;
    const auto tileRect = [&] {
        const auto* grid = engine.CurrentScene().FindObjectOfType<SceneMenuFull>();
        return grid->icons[0].Get()->ParentRectTransform.Get()->ScreenRect();
    };
    for (const SDL_Point size : {SDL_Point{540, 960}, SDL_Point{1000, 560}, SDL_Point{540, 960}}) {
        window.frontEnd->SetWindowSize(size.x, size.y);
        window.RunSeconds(0.1);
        ASSERT_EQ(engine.Input().screenWidth, size.x);
        const auto rect = tileRect();
        ASSERT_TRUE(rect);
        EXPECT_GE(rect->min.x, 0) << size.x << "x" << size.y;
        EXPECT_LE(rect->max.x, static_cast<float>(size.x)) << size.x << "x" << size.y;
    }
    // The first tile, tapped through the window's own events, opens its level.
    window.Tap(window.level.reference.levelName);
    window.RunSeconds(1.8);
    EXPECT_EQ(engine.CurrentScene().Name(), window.level.reference.levelName);
}

TEST(WindowPlay, FromTheHomeScreenALevelIsPlayedAndTheGridScrollsAndSoundIsSwitchedOff) {
    testing::TempFolder data;
    auto session = std::make_shared<GameSession>(data.Path(), 1);
    Window window("first-flick", 360, 640, session, true);
    engine::Engine& engine = window.engine;
    EXPECT_EQ(engine.CurrentScene().Name(), "home");
    const auto grid = [&] { return engine.CurrentScene().FindObjectOfType<SceneMenuFull>(); };
    ASSERT_NE(grid(), nullptr);
    ASSERT_FALSE(grid()->icons.empty());
    EXPECT_EQ(grid()->icons[0].Get()->State(), LevelState::Available);

    // The first tile: its level, through the transition.
    window.Tap(window.level.reference.levelName);
    window.RunSeconds(1.8);
    ASSERT_EQ(engine.CurrentScene().Name(), window.level.reference.levelName);
    window.Drag(1, 1, 1, 0);
    window.RunSeconds(1.5);  // the dialog comes in
    ASSERT_TRUE(session->SaveGame().IsLevelCompleted(window.level.reference));
    window.Tap("Next Button");
    window.RunSeconds(1.8);
    EXPECT_NE(engine.CurrentScene().Name(), window.level.reference.levelName);

    // Back home: the first tile shows it solved.
    window.Tap("Back Button");
    window.RunSeconds(1.2);
    ASSERT_EQ(engine.CurrentScene().Name(), "home");
    SceneMenuIcon& first = *grid()->icons[0].Get();
    EXPECT_EQ(first.State(), LevelState::Completed);
    EXPECT_TRUE(first.CompletedView.Get()->ActiveInHierarchy());

    // The wheel over the grid scrolls it down.
    engine::ScrollRect& view = *grid()->ScrollRect.Get();
    EXPECT_FLOAT_EQ(view.NormalizedPosition(), 1);
    window.PushMouse(SDL_MOUSEMOTION, {180, 420});
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1) << SDL_GetError();
    window.RunSeconds(0.5);
    EXPECT_LT(view.NormalizedPosition(), 1);
    EXPECT_GT(view.ScrollOffset(), 0);

    // Settings, and the sound switched off there, on disk at once.
    window.Tap("Settings Button");
    window.RunSeconds(2.2);  // the cover comes up over a second, the settings open, it goes
    ASSERT_EQ(engine.CurrentScene().Name(), "settings");
    window.Tap("Sound Button");
    EXPECT_FALSE(session->Settings().SoundOn);
    EXPECT_FALSE(GameSession(data.Path()).Settings().SoundOn);
    EXPECT_TRUE(engine.SoundRequests().Muted());
}

// The statistics collector started beside the game: a level solved by the mouse posts the
// player's statistics through the game's own sender, and the collector's report shows them.
TEST(WindowPlay, ALevelSolvedInTheWindowReachesTheCollectorAndItsReport) {
    testing::TempFolder data;
    const std::string db = "sqlite:" + (data.Path() / "stats.db").string();
    stats::testing::CollectorProcess collector(db, data.Path());
    ReportSettings settings;
    settings.logServerUrl = "http://127.0.0.1:" + std::to_string(collector.Port());
    engine::net::TransferTimeouts timeouts;
    timeouts.connect = std::chrono::seconds(3);
    timeouts.total = std::chrono::seconds(10);
    auto sender = std::make_shared<LevelLogSend>(
        settings, std::make_unique<platform::net::CurlTransport>(timeouts));
    auto session = std::make_shared<GameSession>(data.Path(), 1);
    {
        Window window("long-haul", 360, 640, session, false, sender);
        window.Drag(1, 1, 0, 1);
        window.Drag(1, 7, 1, 0);
        window.RunSeconds(1.5);
        ASSERT_TRUE(session->SaveGame().IsLevelCompleted(window.level.reference));
    }
    sender->FinishSending();

    const std::filesystem::path out = data.Path() / "report";
    ASSERT_EQ(stats::testing::Run(
                  {GLISSADE_STATS_EXECUTABLE, "report", "--db", db, "--out", out.string()},
                  data.Path() / "report.txt"),
              0)
        << stats::testing::ReadText(data.Path() / "report.txt");
    const std::string csv = stats::testing::ReadText(out / "report.csv");
    // long-haul: one player, who solved it in its par of two moves, at the first start.
    EXPECT_NE(csv.find("\n2,long-haul,Long Haul,2,1,1,1.0000,2,2,"), std::string::npos) << csv;
    EXPECT_NE(stats::testing::ReadText(out / "report.html").find("1 player,"), std::string::npos);
}

// The game's own frame, which takes the keys every front-end shares (restart, next level,
// undo), finds the level controller once a scene, not on every frame.
TEST(WindowPlay, TheGamesFramesFindTheLevelControllerOnceAScene) {
    testing::TempFolder folder;
    GamePlay::Setup setup;
    setup.common.dataDir = folder.Path();
    setup.common.seed = 1;
    setup.level = "first-flick";
    setup.window = platform::WindowOptions::Offscreen(360, 640);
    setup.makeReports = [](const GameSession&) { return std::shared_ptr<IReportSender>(); };
    const std::unique_ptr<GamePlay> play = GamePlay::Open(setup);
    ASSERT_TRUE(play);
    ASSERT_TRUE(play->Frame());
    engine::Engine& engine = play->GetEngine();
    ASSERT_NE(engine.CurrentScene().FindObjectOfType<SceneManager>(), nullptr);
    const std::uint64_t scene = engine.SceneLoads();
    const std::uint64_t before = engine.CurrentScene().TypeLookups();
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(play->Frame());
    ASSERT_EQ(engine.SceneLoads(), scene);
    EXPECT_EQ(engine.CurrentScene().TypeLookups(), before);
}

}  // namespace
}  // namespace glissade
