// Every screen of the game turned and resized back and forth, headless: the screen changes
// the way the window and the page change it (in the engine's input state, between frames),
// and after each change every button and tile must be on the screen and take a tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIText.h"
#include "flow/LevelCompletionDialog.h"
#include "menus/MainMenu.h"
#include "menus/ProgressSummary.h"
#include "menus/SceneMenuFull.h"
#include "menus/SceneMenuIcon.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/TextTextures.h"
#include "play/Flicks.h"
#include "play/GameScenes.h"
#include "play/LevelLoading.h"
#include "progress/GameSession.h"
#include "tests/support/TempFolder.h"
#include "theme/FloorAreaCamera.h"

namespace glissade::testing {
namespace {

struct Screen {
    const char* name;
    int width;
    int height;
    float dpi;
    engine::ScreenInsets safeArea{};
};

// A phone (about 844 x 390 points at three pixels a point) both ways, a desktop window
// both ways, and a phone's portrait at another density.
const Screen kPhoneLandscape{"phone landscape", 2532, 1170, 460};
const Screen kPhonePortrait{"phone portrait", 1170, 2532, 460};
const Screen kWindowWide{"window 1000x560", 1000, 560, 96};
const Screen kWindowTall{"window 540x960", 540, 960, 96};
const Screen kSmallPhone{"small phone", 720, 1280, 320};
// The same phone measured in points: 844 x 390 at a third of the density.
const Screen kPointsLandscape{"844x390 points", 844, 390, 460.0f / 3};
const Screen kPointsPortrait{"390x844 points", 390, 844, 460.0f / 3};
const std::vector<Screen> kTurns{kPhoneLandscape, kPhonePortrait, kPhoneLandscape, kWindowWide,
                                 kWindowTall,     kWindowWide,    kSmallPhone,     kPhonePortrait};

engine::UiScreen UiScreenOf(engine::Engine& engine) {
    return engine::UiScreen::From(engine.Input());
}

bool Inside(const engine::Bounds& inner, const engine::Bounds& outer, float slack = 1) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

std::string Describe(const engine::Bounds& b) {
    return "(" + std::to_string(b.min.x) + ", " + std::to_string(b.min.y) + ") - (" +
           std::to_string(b.max.x) + ", " + std::to_string(b.max.y) + ")";
}

bool InScrollView(const engine::Entity& entity) {
    for (const engine::Entity* e = &entity; e; e = e->Parent())
        if (e->GetComponent<engine::ScrollRect>())
            return true;
    return false;
}

// The game with its real scenes, in a session of its own, on the home screen or in a level.
struct Game {
    explicit Game(const char* levelName = nullptr, const Screen& first = kPhonePortrait)
        : session(std::make_shared<GameSession>(folder.Path(), 1)) {
        session->Attach(engine);
        auto loaded = LoadLevelForCommand(levelName ? levelName : "first-flick");
        EXPECT_TRUE(loaded);
        level = loaded->level;
        loaded->assets.session = session;
        scenes = RegisterGameScenes(engine, loaded->assets, session, levelName ? &level : nullptr);
        SetScreen(first);
        engine.LoadSceneNow(scenes->startBuildIndex);
        engine.RunFrames(2);
    }

    // The way the window and the page change the screen: the input state of the next frame.
    void SetScreen(const Screen& screen) {
        engine.Input().screenWidth = screen.width;
        engine.Input().screenHeight = screen.height;
        engine.Input().screenDpi = screen.dpi;
        engine.Input().safeArea = screen.safeArea;
        engine.RunFrames(2);
    }

    void Open(int buildIndex) {
        engine.LoadScene(buildIndex);
        engine.RunFrames(3);
    }

    // The button takes a tap in its middle: it is the topmost target there, on the screen.
    void ExpectReachable(const engine::UIButton& button, const std::string& where,
                         bool dialogButtons = false) {
        const auto rect = button.GetEntity().GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_TRUE(rect) << where;
        // Out of the notch and the gesture bar too; a dialog over everything only on the
        // screen.
        const engine::Bounds screen = UiScreenOf(engine).SafeRect();
        EXPECT_TRUE(Inside(*rect, screen) ||
                    (dialogButtons && Inside(*rect, {{0, 0}, UiScreenOf(engine).size})))
            << where << ": " << button.GetEntity().Name() << " at " << Describe(*rect);
        const engine::Component* hit = engine::UIEventSystem::RaycastAt(
            engine.CurrentScene(), UiScreenOf(engine), rect->Center());
        EXPECT_TRUE(hit && engine::UIEventSystem::ButtonOf(*hit) == &button)
            << where << ": a tap on " << button.GetEntity().Name() << " misses it";
    }

    // Every button outside the scrolling grid (under `under`, when given) is reachable.
    int ExpectButtonsReachable(const std::string& where, const engine::Entity* under = nullptr) {
        int count = 0;
        for (const engine::UIButton* button :
             engine.CurrentScene().FindObjectsOfType<engine::UIButton>()) {
            if (InScrollView(button->GetEntity()))
                continue;
            if (under && !button->GetEntity().IsDescendantOf(*under))
                continue;
            ExpectReachable(*button, where,
                            under && under->Name() == LevelCompletionDialog::canvasName);
            ++count;
        }
        return count;
    }

    // Every tile stands inside the grid's view across, the grid is centred in it, and the
    // first and the last tile take a tap once scrolled to.
    void ExpectTilesReachable(const std::string& where) {
        auto* view = engine.CurrentScene().FindObjectOfType<engine::ScrollRect>();
        ASSERT_NE(view, nullptr) << where;
        const auto viewport = view->GetEntity().GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_TRUE(viewport);
        const auto tiles = engine.CurrentScene().FindObjectsOfType<SceneMenuIcon>();
        ASSERT_FALSE(tiles.empty());
        float left = viewport->max.x;
        float right = viewport->min.x;
        for (const SceneMenuIcon* tile : tiles) {
            const auto rect = tile->ParentRectTransform.Get()->ScreenRect();
            ASSERT_TRUE(rect);
            EXPECT_GE(rect->min.x, viewport->min.x - 1) << where << ": " << Describe(*rect);
            EXPECT_LE(rect->max.x, viewport->max.x + 1) << where << ": " << Describe(*rect);
            left = std::min(left, rect->min.x);
            right = std::max(right, rect->max.x);
        }
        EXPECT_NEAR(left - viewport->min.x, viewport->max.x - right, 2)
            << where << ": the grid stands off the middle";
        for (const bool top : {true, false}) {
            if (top)
                view->ScrollToTop();
            else
                view->ScrollToBottom();
            engine.RunFrames(2);
            // Under the last stage, the player's own levels: at the bottom, in view and
            // reachable; the last tile stands just above it.
            const engine::Entity* section = engine.CurrentScene().Find("End Section");
            if (!top && section) {
                const auto sectionRect = section->GetComponent<engine::RectTransform>();
                ASSERT_TRUE(sectionRect->ScreenRect());
                EXPECT_TRUE(Inside(*sectionRect->ScreenRect(), *viewport))
                    << where << ": the section under the grid at "
                    << Describe(*sectionRect->ScreenRect());
                for (const engine::UIButton* button :
                     section->GetComponentsInChildren<engine::UIButton>())
                    ExpectReachable(*button, where, false);
                view->SetScrollOffset(view->MaxScrollOffset() - SceneMenuFull::endSectionHeight);
                engine.RunFrames(2);
            }
            const SceneMenuIcon* tile = top ? tiles.front() : tiles.back();
            const auto rect = tile->ParentRectTransform.Get()->ScreenRect();
            ASSERT_TRUE(rect);
            EXPECT_TRUE(Inside(*rect, *viewport))
                << where << ": " << tile->GetEntity().Name() << " at " << Describe(*rect)
                << " is not in view at the " << (top ? "top" : "bottom");
            const engine::Component* hit = engine::UIEventSystem::RaycastAt(
                engine.CurrentScene(), UiScreenOf(engine), rect->Center());
            EXPECT_TRUE(hit && engine::UIEventSystem::ButtonOf(*hit) ==
                                   tile->GetEntity().GetComponent<engine::UIButton>())
                << where << ": a tap on " << tile->GetEntity().Name() << " misses it";
        }
        view->ScrollToTop();
        engine.RunFrames(2);
        // The gadget icons stay square fifths of their tile.
        for (const SceneMenuIcon* tile : tiles) {
            const float width = tile->ParentRectTransform.Get()->Size().x;
            for (const auto& icon : tile->GadgetView.Get()->Children()) {
                const engine::Vec2 size = icon->GetComponent<engine::RectTransform>()->Size();
                EXPECT_NEAR(size.x, width / 5, 0.5f) << where << ": " << tile->GetEntity().Name();
                EXPECT_NEAR(size.y, size.x, 0.01f) << where;
            }
        }
    }

    // The board on the screen, in pixels.
    engine::Bounds BoardOnScreen() {
        engine::Scene& scene = engine.CurrentScene();
        const auto* camera = scene.FindObjectOfType<engine::Camera>();
        const auto* tiles =
            scene.FindWithTag(FloorAreaCamera::floorAreaTag)->GetComponent<engine::Tilemap>();
        const engine::CellBounds cells = tiles->GetCellBounds();
        const engine::Vec2 anchor = tiles->TileAnchor();
        const engine::Vec2 size = UiScreenOf(engine).size;
        return {camera->WorldToScreen(tiles->CellToWorld({cells.xMin, cells.yMin}) - anchor, size),
                camera->WorldToScreen(tiles->CellToWorld({cells.xMax, cells.yMax}) - anchor, size)};
    }
    // One square's side on the screen, in millimetres.
    float SquareMillimetres() {
        const auto* camera = engine.CurrentScene().FindObjectOfType<engine::Camera>();
        const float pixels = 1 / camera->UnitsPerPixel(UiScreenOf(engine).size);
        return pixels / engine.Input().screenDpi * 25.4f;
    }

    // The board fills the play viewport in its tighter direction and stays inside it.
    void ExpectBoardFitted(const std::string& where) {
        const auto viewport = engine.CurrentScene()
                                  .FindWithTag(FloorAreaCamera::playViewportTag)
                                  ->GetComponent<engine::RectTransform>()
                                  ->ScreenRect();
        ASSERT_TRUE(viewport);
        const engine::Bounds board = BoardOnScreen();
        EXPECT_TRUE(Inside(board, *viewport, 2))
            << where << ": board " << Describe(board) << " viewport " << Describe(*viewport);
        const float fill =
            std::max(board.Size().x / viewport->Size().x, board.Size().y / viewport->Size().y);
        EXPECT_NEAR(fill, 1, 0.01) << where;
    }

    TempFolder folder;
    engine::Engine engine;
    std::shared_ptr<GameSession> session;
    LevelData level;
    std::optional<GameScenes> scenes;
};

class HomeGridTurns : public ::testing::TestWithParam<Screen> {};

TEST_P(HomeGridTurns, TheHomeGridFollowsEveryTurnAndResize) {
    Game game(nullptr, GetParam());
    for (const Screen& screen : kTurns) {
        game.SetScreen(screen);
        game.ExpectTilesReachable(screen.name);
        // The header's buttons (Progress, Settings, Create), the daily puzzle's and the
        // endless run's tiles, and Continue under them.
        EXPECT_EQ(game.ExpectButtonsReachable(screen.name), 7) << screen.name;
    }
}

// Opened upright and opened turned: either way the grid follows what comes after.
INSTANTIATE_TEST_SUITE_P(ScreenChange, HomeGridTurns,
                         ::testing::Values(kPhonePortrait, kPhoneLandscape, kWindowWide));

TEST(ScreenChange, EveryMenuScreenFollowsEveryTurnAndResize) {
    Game game;
    for (const int screenIndex : {kSettingsBuildIndex, kProgressBuildIndex, kCreditsBuildIndex,
                                  kResetBuildIndex, kEditorBuildIndex, kMyLevelsBuildIndex}) {
        game.SetScreen(kPhonePortrait);
        game.Open(screenIndex);
        ASSERT_EQ(game.engine.CurrentScene().BuildIndex(), screenIndex);
        for (const Screen& screen : kTurns) {
            game.SetScreen(screen);
            const std::string where = "screen " + std::to_string(screenIndex) + ", " + screen.name;
            EXPECT_GT(game.ExpectButtonsReachable(where), 0) << where;
        }
    }
}

TEST(ScreenChange, ALevelRefitsItsBoardAndControlsOnEveryTurn) {
    Game game("island-hop");
    for (const Screen& screen : kTurns) {
        game.SetScreen(screen);
        const engine::Entity* controls = game.engine.CurrentScene().Find("Level Canvas");
        ASSERT_NE(controls, nullptr);
        EXPECT_EQ(game.ExpectButtonsReachable(screen.name, controls), 4) << screen.name;
        game.ExpectBoardFitted(screen.name);
    }
}

TEST(ScreenChange, APhoneGivesFingerSizedSquaresEitherWay) {
    // A board seven squares each way, walls included, as most levels are: at least 7 mm a
    // square (a finger's target) upright and turned, the board taking the height turned.
    Game game("island-hop");
    for (const Screen& screen :
         {kPhoneLandscape, kPhonePortrait, kPhoneLandscape, kPointsLandscape, kPointsPortrait}) {
        game.SetScreen(screen);
        EXPECT_GE(game.SquareMillimetres(), 7) << screen.name;
    }
    game.SetScreen(kPhoneLandscape);
    EXPECT_GT(game.BoardOnScreen().Size().y, 0.9f * static_cast<float>(kPhoneLandscape.height));
}

TEST(ScreenChange, TheCompletionDialogStaysWholeAndTappableOnEveryTurn) {
    Game game("first-flick");
    const auto flick = ParseFlick("1,1,1,0");
    ASSERT_TRUE(flick);
    ASSERT_FALSE(StartFlick(game.engine.CurrentScene(), game.level, *flick));
    auto* moves = game.engine.CurrentScene().FindObjectOfType<ItemMoveManager>();
    ASSERT_TRUE(game.engine.RunUntil([&] { return moves->IsLevelComplete(); }, 3000));
    game.engine.RunFrames(180);  // the dialog's entrance
    const engine::Entity* dialog =
        game.engine.CurrentScene().Find(LevelCompletionDialog::canvasName);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->ActiveInHierarchy());
    for (const Screen& screen : kTurns) {
        game.SetScreen(screen);
        EXPECT_EQ(game.ExpectButtonsReachable(screen.name, dialog), 3) << screen.name;
        const auto panel = game.engine.CurrentScene()
                               .Find("Completion Dialog")
                               ->GetComponent<engine::RectTransform>();
        const auto rect = panel->ScreenRect();
        ASSERT_TRUE(rect);
        EXPECT_TRUE(Inside(*rect, {{0, 0}, UiScreenOf(game.engine).size}))
            << screen.name << ": " << Describe(*rect);
    }
}

// Millimetres on the screen of `pixels` at `dpi`.
float Millimetres(float pixels, float dpi) {
    return pixels / dpi * 25.4f;
}

// A finger's target: at least 7 mm.
constexpr float kFingerMillimetres = 7;
// The height of the game's font's capital letters, of its font size (Open Sans: 1462 of
// 2048 units).
constexpr float kCapHeight = 1462.0f / 2048;
// Capital letters at least this high: a button's caption, and the smaller line that
// explains the home screen's unlock count (a phone's own body text has about 2 mm).
constexpr float kCaptionCapMillimetres = 2.4f;
constexpr float kSmallTextCapMillimetres = 2;

// How high the text's capital letters stand on the screen as it is laid out now, in the
// game's fonts, and whether it fits its rectangle.
struct TextOnScreen {
    float capMillimetres = 0;
    bool fits = false;
};
TextOnScreen Measure(const engine::UIText& text, engine::TextMeasure& fonts, float dpi) {
    const auto* rect = text.GetEntity().GetComponent<engine::RectTransform>();
    const auto bounds = rect->ScreenRect();
    if (!bounds || rect->Size().x <= 0)
        return {};
    const float pixelsPerUnit = bounds->Size().x / rect->Size().x;
    const engine::UIText::Layout layout = text.LayOut(fonts, *bounds, pixelsPerUnit);
    return {Millimetres(static_cast<float>(layout.fontPixels) * kCapHeight, dpi), layout.fits};
}

// The fonts the game draws with, on a hidden window's software renderer.
struct Fonts {
    platform::SdlLibraries libraries{true};
    platform::WindowPtr window{SDL_CreateWindow("measure", 0, 0, 64, 64, SDL_WINDOW_HIDDEN)};
    platform::RendererPtr renderer{
        window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE) : nullptr};
    std::optional<platform::TextTextures> measure;
    Fonts() {
        if (renderer)
            measure.emplace(*renderer, platform::TextTextures::Fonts{});
    }
};

TEST(ScreenChange, EveryMenuButtonIsFingerSizedWithItsCaptionWholeAndLegibleEitherWay) {
    Fonts fonts;
    ASSERT_TRUE(fonts.measure);

    Game game;
    for (const int screenIndex :
         {game.scenes->startBuildIndex, kSettingsBuildIndex, kProgressBuildIndex,
          kCreditsBuildIndex, kResetBuildIndex, kEditorBuildIndex, kMyLevelsBuildIndex}) {
        game.SetScreen(kPhonePortrait);
        game.Open(screenIndex);
        ASSERT_EQ(game.engine.CurrentScene().BuildIndex(), screenIndex);
        for (const Screen& screen : {kPhoneLandscape, kPhonePortrait, kPointsLandscape,
                                     kPointsPortrait, kPhoneLandscape}) {
            game.SetScreen(screen);
            const std::string where = "screen " + std::to_string(screenIndex) + ", " + screen.name;
            int buttons = 0;
            for (const engine::UIButton* button :
                 game.engine.CurrentScene().FindObjectsOfType<engine::UIButton>()) {
                const engine::Entity& entity = button->GetEntity();
                const engine::Entity* captionEntity = entity.FindChild("Caption");
                // The menus' buttons (not the tiles, nor a screen-wide tap to skip).
                if (InScrollView(entity) || !captionEntity)
                    continue;
                ++buttons;
                const auto rect = entity.GetComponent<engine::RectTransform>()->ScreenRect();
                ASSERT_TRUE(rect) << where;
                const std::string name = where + ": " + entity.Name();
                EXPECT_GE(Millimetres(rect->Size().y, screen.dpi), kFingerMillimetres) << name;

                const auto* caption = captionEntity->GetComponent<engine::UIText>();
                ASSERT_NE(caption, nullptr) << name;
                const TextOnScreen words = Measure(*caption, *fonts.measure, screen.dpi);
                EXPECT_TRUE(words.fits) << name << ": " << caption->text << " is cut off";
                EXPECT_GE(words.capMillimetres, kCaptionCapMillimetres)
                    << name << ": " << caption->text;
            }
            EXPECT_GT(buttons, 0) << where;
        }
    }
}

// The home screen's unlock line says what its count means, upright and turned, readable on
// a phone.
TEST(ScreenChange, TheUnlockLineIsExplainedUnderItEitherWay) {
    Fonts fonts;
    ASSERT_TRUE(fonts.measure);
    Game game;
    for (const Screen& screen : {kPhonePortrait, kPhoneLandscape, kPointsPortrait, kPointsLandscape,
                                 kWindowWide, kWindowTall}) {
        game.SetScreen(screen);
        const engine::Entity* line = game.engine.CurrentScene().Find("Unlock Progress Level Menu");
        ASSERT_NE(line, nullptr);
        const engine::Entity* caption = line->FindChild("Caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetComponent<engine::UIText>()->text, "6 more stars unlock this gadget");
        const auto lineRect = line->GetComponent<engine::RectTransform>()->ScreenRect();
        const auto captionRect = caption->GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_TRUE(lineRect && captionRect);
        EXPECT_LE(captionRect->max.y, lineRect->min.y + 1) << screen.name << ": under the count";
        EXPECT_TRUE(Inside(*captionRect, UiScreenOf(game.engine).SafeRect()))
            << screen.name << ": " << Describe(*captionRect);
        const TextOnScreen words =
            Measure(*caption->GetComponent<engine::UIText>(), *fonts.measure, screen.dpi);
        EXPECT_TRUE(words.fits) << screen.name;
        if (screen.dpi > 150) {  // a phone
            EXPECT_GE(words.capMillimetres, kSmallTextCapMillimetres) << screen.name;
        }
    }
}

// The Progress screen's rows stay legible on a turned phone: the summary shrinks only so
// far, and what does not fit scrolls into view, the last gadget's row too.
TEST(ScreenChange, TheProgressScreenScrollsRatherThanShrinkingOnATurnedPhone) {
    Game game;
    game.Open(kProgressBuildIndex);
    ASSERT_EQ(game.engine.CurrentScene().BuildIndex(), kProgressBuildIndex);
    for (const Screen& screen : {kPhoneLandscape, kPhonePortrait, kPhoneLandscape}) {
        game.SetScreen(screen);
        engine::Scene& scene = game.engine.CurrentScene();
        const auto* summary = scene.FindObjectOfType<ProgressSummary>();
        auto* view = scene.FindObjectOfType<engine::ScrollRect>();
        ASSERT_TRUE(summary && view) << screen.name;
        EXPECT_GE(summary->GetEntity().GetComponent<engine::RectTransform>()->scale.y, 0.85f)
            << screen.name;
        ASSERT_FALSE(summary->GadgetRows().empty());
        const ProgressRow* last = summary->GadgetRows().back().Get();
        ASSERT_NE(last, nullptr);
        view->ScrollToBottom();
        game.engine.RunFrames(2);
        const auto viewport = view->GetEntity().GetComponent<engine::RectTransform>()->ScreenRect();
        const auto row = last->GetEntity().GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_TRUE(viewport && row);
        EXPECT_TRUE(Inside(*row, *viewport))
            << screen.name << ": the last row at " << Describe(*row) << ", the view "
            << Describe(*viewport);
        view->ScrollToTop();
        game.engine.RunFrames(2);
    }
}

}  // namespace
}  // namespace glissade::testing
