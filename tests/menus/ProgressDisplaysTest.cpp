/*
 * Builds the menus' progress displays on a headless engine and checks what they show for a given
 * save game: the summary of stages and gadgets, the strip of gadget icons and the menu that counts
 * towards the next gadget. Displays supplies the session, canvas and colours, and a test picks
 * which levels are solved and how many stars the gadgets cost. The order matters: solve levels in
 * the session, add the display inside a scene batch, close the batch, run a frame where rectangles
 * or icons are read, then look at texts, colours and rectangles. One solved level counts as one
 * star, whichever level it is.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "content/templates/ProgressDisplayTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/SceneManager.h"
#include "menus/AchievementStatusBar.h"
#include "menus/ProgressSummary.h"
#include "menus/UnlockProgressLevelMenu.h"
#include "progress/GameSession.h"
#include "tests/menus/TestCatalogue.h"
#include "tests/support/TempFolder.h"
#include "theme/SchemeInk.h"

namespace glissade::testing {
namespace {

// Three stages of twelve levels, one gadget for each threshold, a canvas on a screen of
// `width` x `height` pixels, and a save game in which `solved` levels are solved.
struct Displays {
    // The defaults fit a portrait screen on which one canvas unit is one pixel, so tests can
    // compare rectangles with canvas measures directly. A test that passes another size has to
    // convert.
    Displays(const std::vector<int>& solved, std::vector<int> thresholds = {3, 8, 20, 30},
             int width = 1080, int height = 1920) {
        // Runs before any display is added, since the displays take their stages, thresholds and
        // stars from this session. The 36 levels make three stages of twelve.
        SolveInSession(*session, TestCatalogue(36, thresholds), solved);
        scheme.UI = {0.2f, 0.2f, 0.3f, 1};
        scheme.UIHighlight = {1, 0.7f, 0.1f, 1};
        engine.Input().screenWidth = width;
        engine.Input().screenHeight = height;
        canvasEntity = &engine.CurrentScene().CreateEntity("Canvas");
        canvas = &canvasEntity->AddComponent<engine::Canvas>();
    }

    // Adds the summary straight under the canvas and runs one frame, so its rows and rectangles
    // can be read on return. A maxWidth of 0 lets it take the whole canvas width, and the final
    // false leaves shrinking off. The summary belongs to this fixture's scene, so use the
    // reference only while the Displays object lives.
    ProgressSummary& Summary(float maxWidth = 0) {
        ProgressSummary* summary = nullptr;
        {
            // The inner scope closes the batch before the frame below runs.
            engine::Scene::Batch batch(engine.CurrentScene());
            summary = &AddProgressSummary(engine.CurrentScene(), *canvasEntity, *canvas, scheme,
                                          session, maxWidth, false);
        }
        engine.RunFrame(engine::Time::kHeadlessFrame);
        return *summary;
    }

    // Declared before the session because the session's initialiser reads the folder's path.
    // Members are destroyed in reverse, so the engine goes first, then the fixture's hold on the
    // session, and the folder last.
    TempFolder folder;
    std::shared_ptr<GameSession> session = std::make_shared<GameSession>(folder.Path());
    engine::Engine engine;
    ColorScheme scheme;
    // Both pointers refer to objects in the engine's current scene and are set in the constructor
    // body.
    engine::Entity* canvasEntity = nullptr;
    engine::Canvas* canvas = nullptr;
};

// The end is left out: Range(28, 36) gives the eight indexes 28 to 35. An empty vector results
// when from is not below to.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i)
        out.push_back(i);
    return out;
}

// Takes the first list by value and appends to that copy, so the caller's lists stay as they were.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Returns a copy of the label's text. The handle must point to a live row whose Text is set, as
// both are dereferenced unchecked.
std::string TextOf(const engine::Handle<ProgressRow>& row) {
    return row.Get()->Text.Get()->text;
}

// The rectangle is in screen pixels with y pointing up, so max.y is the top edge. The component's
// entity needs a RectTransform that already has a screen rectangle, which is why the tests run a
// frame first.
engine::Bounds RectOf(const engine::Component& c) {
    return *c.GetEntity().GetComponent<engine::RectTransform>()->ScreenRect();
}

// A stage with nothing solved shows its bare number, a started one adds its count. A gadget counts
// from the threshold before it: with 17 stars and thresholds 8 and 20, the third shows 17 - 8 = 9
// of 20 - 8 = 12.
TEST(ProgressSummary, StagesShowTheirCountAndGadgetsTheirState) {
    struct Case {
        const char* what;
        std::vector<int> solved;
        std::vector<std::string> stages;  // the first three
        std::vector<std::string> gadgets;
    };
    // In the last case 8 stars meet the second threshold exactly, which is enough to unlock. The
    // third gadget then reads Locked rather than 0/12, whereas the first gadget of a fresh game
    // does read 0/3.
    const std::vector<Case> cases = {
        {"a fresh game", {}, {"1", "2", "3"}, {"0/3", "Locked", "Locked", "Locked"}},
        {"stage 1 complete, 5 of stage 2: 17 stars, 9 of the 12 towards the third gadget",
         Join(Range(0, 12), Range(12, 17)),
         {"1 - 12/12", "2 - 5/12", "3"},
         {"Unlocked", "Unlocked", "9/12", "Locked"}},
        {"8 stars: the second gadget just unlocked",
         Range(28, 36),
         {"1", "2", "3 - 8/12"},
         {"Unlocked", "Unlocked", "Locked", "Locked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Displays d(c.solved);
        const ProgressSummary& summary = d.Summary();
        // Ten rows are expected although the catalogue holds three stages, so the later ones show
        // just their number. These size checks are fatal because the loops below index into the
        // rows.
        ASSERT_EQ(summary.StageRows().size(), 10u);
        ASSERT_EQ(summary.GadgetRows().size(), 4u);
        for (std::size_t i = 0; i < c.stages.size(); ++i) {
            const ProgressRow& row = *summary.StageRows()[i].Get();
            EXPECT_EQ(row.Text.Get()->text, c.stages[i]);
            // Completeness is read off the expected text, so the case table needs no extra column:
            // "1 - 12/12" counts as complete, "2 - 5/12" does not.
            const bool complete = c.stages[i].ends_with("12/12");
            const engine::Color colour = complete ? HighlightInk(d.scheme) : d.scheme.UI;
            EXPECT_EQ(row.Text.Get()->color, colour) << c.stages[i];
            EXPECT_EQ(row.Icon.Get()->color, colour) << c.stages[i];
            EXPECT_EQ(row.Icon.Get()->picture,
                      complete ? kStageCompletePicture : kStageIncompletePicture);
        }
        EXPECT_EQ(TextOf(summary.StageRows()[9]), "10");
        for (std::size_t i = 0; i < c.gadgets.size(); ++i) {
            const ProgressRow& row = *summary.GadgetRows()[i].Get();
            // Each gadget is named above its state, not only shown by its icon.
            EXPECT_EQ(row.Text.Get()->text, fmt::format("Gadget {}\n{}", i, c.gadgets[i]));
            const engine::Color colour =
                c.gadgets[i] == "Unlocked" ? HighlightInk(d.scheme) : d.scheme.UI;
            EXPECT_EQ(row.Text.Get()->color, colour) << c.gadgets[i];
            EXPECT_EQ(row.Icon.Get()->color, colour) << c.gadgets[i];
            // The summary uses the outlined icon in every state; the state shows in the colour and
            // the text.
            EXPECT_EQ(row.Icon.Get()->picture, fmt::format("icon-{}-outlined", i));
        }
        ASSERT_EQ(summary.TitleRows().size(), 2u);
        EXPECT_EQ(TextOf(summary.TitleRows()[0]), "Stages");
        EXPECT_EQ(TextOf(summary.TitleRows()[1]), "Gadgets");
    }
}

// 121 levels are ten full stages of twelve and one level over, index 120, which needs an eleventh
// row.
TEST(ProgressSummary, AStageBeyondTheTenthHasARowThatCountsTheLevelsItHolds) {
    // Ten stages of twelve and a last one of the final level alone, as the game has.
    struct Case {
        const char* what;
        std::vector<int> solved;
        std::string tenth, last;
    };
    const Case cases[] = {
        {"nothing solved", {}, "10", "11"},
        {"everything but the final level", Range(0, 120), "10 - 12/12", "11"},
        {"everything", Range(0, 121), "10 - 12/12", "11 - 1/1"},
        {"the final level alone", {120}, "10", "11 - 1/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Displays d({});
        // Puts the 121-level catalogue in place of the fixture's 36 levels. This has to come
        // before Summary(), which builds its rows from the session.
        SolveInSession(*d.session, TestCatalogue(121, {3, 8}), c.solved);
        const ProgressSummary& summary = d.Summary();
        ASSERT_EQ(summary.StageRows().size(), 11u);
        EXPECT_EQ(TextOf(summary.StageRows()[9]), c.tenth);
        const ProgressRow& last = *summary.StageRows()[10].Get();
        EXPECT_EQ(last.Text.Get()->text, c.last);
        // One of one completes the short stage, so completion must follow from the stage's own
        // size and not from twelve.
        const bool complete = c.last == "11 - 1/1";
        EXPECT_EQ(last.Icon.Get()->picture,
                  complete ? kStageCompletePicture : kStageIncompletePicture);
        EXPECT_EQ(last.Text.Get()->color, complete ? HighlightInk(d.scheme) : d.scheme.UI);
    }
}

// Two columns share the width, so a row is 1080 / 2 = 540 wide. The title's 135 is one and a half
// rows.
TEST(ProgressSummary, OnACanvas1080PixelsWideRowsAre540By90WithAnInsetOf36) {
    Displays d(Range(0, 3));
    const ProgressSummary& summary = d.Summary();
    const ProgressSummary::Measures& m = summary.Layout();
    EXPECT_FLOAT_EQ(m.rowWidth, 540);
    EXPECT_FLOAT_EQ(m.rowHeight, 90);
    EXPECT_FLOAT_EQ(m.inset, 36);
    EXPECT_FLOAT_EQ(m.titleHeight, 135);

    // On this screen a canvas unit is a pixel: the rows' rectangles, from the summary's
    // top-left corner.
    const engine::Bounds whole = RectOf(summary);
    // Turns a y-up rectangle into left, top, width and height measured from the summary's top-left
    // corner, with the top counted downwards.
    auto from = [&](const engine::Handle<ProgressRow>& row) {
        const engine::Bounds r = RectOf(*row.Get());
        return std::array<float, 4>{r.min.x - whole.min.x, whole.max.y - r.max.y, r.Size().x,
                                    r.Size().y};
    };
    using Box = std::array<float, 4>;  // left, down from the top, width, height
    // A title starts an inset into its column and runs to the column's end: 540 - 36 = 504 wide,
    // with the second at 540 + 36 = 576.
    EXPECT_EQ(from(summary.TitleRows()[0]), (Box{36, 36, 504, 135}));
    EXPECT_EQ(from(summary.TitleRows()[1]), (Box{576, 36, 504, 135}));
    // The first row lies under inset, title and inset: 36 + 135 + 36 = 207. Each further row is a
    // row and an inset lower, 90 + 36 = 126, so the tenth is at 207 + 9 x 126 = 1341.
    EXPECT_EQ(from(summary.StageRows()[0]), (Box{0, 207, 540, 90}));
    EXPECT_EQ(from(summary.StageRows()[1]), (Box{0, 333, 540, 90}));
    EXPECT_EQ(from(summary.StageRows()[9]), (Box{0, 1341, 540, 90}));
    // The gadget column keeps the same steps: 207 + 3 x 126 = 585.
    EXPECT_EQ(from(summary.GadgetRows()[3]), (Box{540, 585, 540, 90}));
    // The levels at par: a row's gap under the tenth stage.
    EXPECT_EQ(from(summary.AtParRow()), (Box{0, 1557, 540, 90}));

    // A row's icon: a square of a row's height an inset in; its label after another
    // inset, up to an inset from the row's right end.
    const ProgressRow& row = *summary.StageRows()[0].Get();
    const engine::Bounds r = RectOf(row);
    const engine::Bounds icon = RectOf(*row.Icon.Get());
    const engine::Bounds text = RectOf(*row.Text.Get());
    EXPECT_FLOAT_EQ(icon.min.x - r.min.x, 36);
    EXPECT_FLOAT_EQ(icon.Size().x, 90);
    EXPECT_FLOAT_EQ(icon.Size().y, 90);
    // Inset, icon, inset: 36 + 90 + 36 = 162. That leaves 540 - 162 - 36 = 342 for the label.
    EXPECT_FLOAT_EQ(text.min.x - r.min.x, 162);
    EXPECT_FLOAT_EQ(text.Size().x, 342);
    EXPECT_FLOAT_EQ(r.max.y, text.max.y);

    // Ten stage rows, a gap and the at-par row reach further down than four gadgets:
    // 207 + 10 x 126 + 90 + 126, and 400 more.
    EXPECT_FLOAT_EQ(m.contentHeight, 1683);
    // The summary may be taller than the 1920-pixel screen, as shrinking is off here.
    EXPECT_FLOAT_EQ(whole.Size().y, 2083);
    EXPECT_FLOAT_EQ(whole.Size().x, 1080);
}

TEST(ProgressSummary, AWideCanvasIsLaidOutForItsColumnNotItsWholeWidth) {
    // 1280 x 720: 3413 canvas units wide at 0.375 pixels a unit.
    Displays wide({}, {3, 8}, 1280, 720);
    // Without a width limit the two columns split the full canvas width.
    EXPECT_NEAR(wide.Summary().Layout().rowWidth, 3413.0f / 2, 1);
    Displays column({}, {3, 8}, 1280, 720);
    // Limited to 1080 units, the rows come out as high as on the phone, and the summary covers
    // 1080 x 0.375 = 405 pixels.
    const ProgressSummary& summary = column.Summary(1080);
    EXPECT_FLOAT_EQ(summary.Layout().rowHeight, 90);
    EXPECT_NEAR(RectOf(summary).Size().x, 1080 * 0.375f, 0.01f);
    // Another resolution of the same shape lays out the same in canvas units.
    Displays small({}, {3, 8}, 720, 1280);
    EXPECT_FLOAT_EQ(small.Summary().Layout().rowWidth, 540);
}

// Thirteen gadget rows need more than the 1320 units the area offers: the last would end at 207 +
// 12 x 126 + 90 = 1809. The thresholds of 40 lie above the 36 levels, so no gadget unlocks.
TEST(ProgressSummary, ShrinksToFitItsParentWhenAsked) {
    Displays d(Range(0, 3), std::vector<int>(13, 40));
    engine::Entity& area = d.engine.CurrentScene().CreateEntity("Area", d.canvasEntity);
    area.AddComponent<engine::RectTransform>().Stretch(0, 0, 0, 600);  // 1320 high
    ProgressSummary* summary = nullptr;
    {
        engine::Scene::Batch batch(d.engine.CurrentScene());
        summary = &AddProgressSummary(d.engine.CurrentScene(), area, *d.canvas, d.scheme, d.session,
                                      1080, true);
    }
    d.engine.RunFrame(engine::Time::kHeadlessFrame);
    const engine::Bounds last = RectOf(*summary->GadgetRows().back().Get());
    EXPECT_GE(last.min.y, 0);  // the thirteenth gadget on the screen
    EXPECT_LE(RectOf(*summary->TitleRows()[0].Get()).max.y, 1320);
    // The fit comes from scaling the summary's own transform down.
    EXPECT_LT(summary->GetEntity().GetComponent<engine::RectTransform>()->scale.x, 1);
}

// Nothing calls SolveInSession here, so the session has no catalogue; that is why the test sets up
// its own engine instead of using Displays.
TEST(ProgressSummary, WithoutACatalogueItShowsNothingAndSaysSo) {
    TempFolder folder;
    engine::Engine engine;
    engine.Input().screenWidth = 1080;
    engine.Input().screenHeight = 1920;
    engine::Entity& root = engine.CurrentScene().CreateEntity("Canvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    std::vector<std::string> warnings;
    // Declared after the vector its callback writes to, so the capture is gone before the vector
    // is destroyed.
    engine::log::Capture capture([&](engine::log::Level level, std::string_view line) {
        if (level == engine::log::Level::Warning)
            warnings.emplace_back(line);
    });
    ProgressSummary& summary =
        AddProgressSummary(engine.CurrentScene(), root, canvas, {},
                           std::make_shared<GameSession>(folder.Path()), 0, false);
    engine.RunFrame(engine::Time::kHeadlessFrame);
    EXPECT_TRUE(summary.StageRows().empty());
    // One warning in total, counted over both creation and the frame.
    ASSERT_EQ(warnings.size(), 1u);
}

// Adds the icon strip to a Displays scene in one of three settings: no level controller, a
// controller with neither colours nor a level, or a controller with both. It does not run a frame;
// the test does that before reading icons.
struct StatusBar {
    explicit StatusBar(Displays& d, bool withLevel, bool levelHasColours = true) {
        engine::Scene& scene = d.engine.CurrentScene();
        // The controller is in the scene before the bar is added, so the bar can take its colours
        // from it.
        if (withLevel) {
            auto& controller = scene.CreateEntity("Level").AddComponent<SceneManager>();
            if (levelHasColours) {
                auto schemes = std::make_shared<ColorSchemeManager>();
                schemes->colorSchemes.resize(1);
                schemes->colorSchemes[0].UI = {0, 0, 1, 1};
                schemes->colorSchemes[0].UIHighlight = {0, 1, 0, 1};
                controller.colorSchemeManager = schemes;
                // The reference is a copy of the catalogue's first level, held by the controller
                // itself.
                controller.sceneReference =
                    std::make_shared<const SceneReference>(d.session->Catalogue().levels[0]);
            }
        }
        engine::Entity& strip = scene.CreateEntity("Strip", d.canvasEntity);
        strip.AddComponent<engine::RectTransform>().Place({0.5f, 1}, {0.5f, 1}, {0, 0},
                                                          {1000, 130});
        engine::Scene::Batch batch(scene);
        bar = &AddAchievementStatusBar(scene, strip, d.scheme, d.session);
    }
    AchievementStatusBar* bar = nullptr;
};

// The bar takes the level's colours when a controller has them and otherwise falls back to the
// scheme it was given. The middle case guards the fallback when a controller exists but has
// nothing to offer.
TEST(AchievementStatusBar, ColoursEachGadgetByItsStateInTheLevelsColoursOrItsOwn) {
    struct Case {
        const char* what;
        bool withLevel, levelHasColours;
        engine::Color unlocked, locked;
    };
    // Unlocked gadgets in the highlight and locked ones quiet, both drawn just as far
    // towards the interface colour as it takes to read on the floor.
    Displays reference({});
    const engine::Color ownLocked = QuietInk(reference.scheme);
    ColorScheme level;  // the level's, as StatusBar gives it
    level.UI = {0, 0, 1, 1};
    level.UIHighlight = {0, 1, 0, 1};
    for (const Case& c :
         {Case{"a menu scene", false, false, HighlightInk(reference.scheme), ownLocked},
          Case{"a controller without a level", true, false, HighlightInk(reference.scheme),
               ownLocked},
          Case{"a level", true, true, HighlightInk(level), {0, 0, 1, 1}}}) {
        SCOPED_TRACE(c.what);
        Displays d(Range(0, 8));  // the first two gadgets unlocked
        StatusBar s(d, c.withLevel, c.levelHasColours);
        d.engine.RunFrame(engine::Time::kHeadlessFrame);
        const auto& icons = s.bar->Icons();
        ASSERT_EQ(icons.size(), 4u);
        // Eight solved levels meet the thresholds 3 and 8, so icons 0 and 1 are unlocked and the
        // other two locked.
        for (std::size_t i = 0; i < icons.size(); ++i) {
            EXPECT_EQ(icons[i].Get()->picture, fmt::format("icon-{}", i));
            EXPECT_EQ(icons[i].Get()->color, i < 2 ? c.unlocked : c.locked) << i;
        }
    }
}

// The strip is 1000 units wide, and thirteen icons of the least width take 13 x 60 = 780, so one
// row has room for them.
TEST(AchievementStatusBar, ThirteenIconsFitSideBySideOnAPhone) {
    Displays d({}, std::vector<int>(13, 5));
    StatusBar s(d, false);
    d.engine.RunFrame(engine::Time::kHeadlessFrame);
    const engine::Bounds strip = RectOf(*s.bar);
    const auto& icons = s.bar->Icons();
    ASSERT_EQ(icons.size(), 13u);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const engine::Bounds r = RectOf(*icons[i].Get());
        EXPECT_GE(r.min.x, strip.min.x);
        EXPECT_LE(r.max.x, strip.max.x);
        EXPECT_GE(r.min.y, strip.min.y);
        EXPECT_LE(r.max.y, strip.max.y);
        EXPECT_GE(r.Size().x, 60) << "readable";
        // Compares each icon with its left neighbour; touching edges are allowed.
        if (i > 0) {
            EXPECT_LE(RectOf(*icons[i - 1].Get()).max.x, r.min.x) << "no overlap at " << i;
        }
    }
}

// Thirteen icons at seven to a row leave six for the second row, which is an uneven split that
// shows whether the short row is centred.
TEST(AchievementStatusBar, ANarrowRowWrapsTheIconsIntoCentredRows) {
    Displays d({}, std::vector<int>(13, 5));
    engine::Entity& strip = d.engine.CurrentScene().CreateEntity("Strip", d.canvasEntity);
    strip.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                      {700, 200});
    AchievementStatusBar* bar = nullptr;
    {
        engine::Scene::Batch batch(d.engine.CurrentScene());
        bar = &AddAchievementStatusBar(d.engine.CurrentScene(), strip, d.scheme, d.session);
        // Set before the batch closes and the frame runs, so the layout that is measured already
        // uses it.
        bar->maxIconsPerRow = 7;
    }
    d.engine.RunFrame(engine::Time::kHeadlessFrame);
    const auto& icons = bar->Icons();
    ASSERT_EQ(icons.size(), 13u);
    // Seven above, six below, the lower row centred under the upper.
    EXPECT_GT(RectOf(*icons[0].Get()).min.y, RectOf(*icons[7].Get()).max.y);
    // The centres of a row's first and last icon add up to twice the row's middle. Equal sums
    // therefore mean equal middles, and the tolerance of 0.5 allows a quarter of a pixel between
    // them.
    const float upper = RectOf(*icons[0].Get()).Center().x + RectOf(*icons[6].Get()).Center().x;
    const float lower = RectOf(*icons[7].Get()).Center().x + RectOf(*icons[12].Get()).Center().x;
    EXPECT_NEAR(upper, lower, 0.5f);
}

// The label counts from the previous threshold: 5 stars with thresholds 3 and 8 give 2/5. The menu
// is checked with no frame run, so it must be filled in by the time the batch closes.
TEST(UnlockProgressLevelMenu, ShowsTheNextGadgetAndTheStarsTowardsItAtCreation) {
    // Under the count, what it means: the stars still to win, or that it is won.
    struct Case {
        std::vector<int> solved;
        const char* icon;
        const char* label;
        const char* caption;
    };
    // At exactly 8 stars the menu still shows the gadget just won, as 5/5, and not the next one at
    // 0/12. With all 36 solved the count stops at the last gadget's 30 - 20 = 10, although 16
    // stars lie past 20.
    for (const Case& c : {Case{{}, "icon-0", "0/3", "3 more stars unlock this gadget"},
                          Case{Range(0, 2), "icon-0", "2/3", "1 more star unlocks this gadget"},
                          Case{Range(0, 5), "icon-1", "2/5", "3 more stars unlock this gadget"},
                          Case{Range(0, 8), "icon-1", "5/5", "Gadget unlocked"},
                          Case{Range(0, 36), "icon-3", "10/10", "Every gadget unlocked"}}) {
        Displays d(c.solved);
        std::vector<std::string> lines;
        engine::log::Capture capture(
            [&](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
        UnlockProgressLevelMenu* menu = nullptr;
        {
            engine::Scene::Batch batch(d.engine.CurrentScene());
            menu = &AddUnlockProgressLevelMenu(d.engine.CurrentScene(), *d.canvasEntity, d.session,
                                               {0, 0}, {400, 100}, 900);
        }
        // Counted before AnimateToNewValue is called, so this one line comes from creation.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "UnlockProgressLevelMenu ShowValue"), 1);
        EXPECT_EQ(menu->AchievementCurrentGadget.Get()->picture, c.icon);
        EXPECT_EQ(menu->AchievementLabel.Get()->text, c.label);
        EXPECT_EQ(menu->AchievementCaption.Get()->text, c.caption) << c.label;

        // A completion elsewhere changes nothing until it is shown again.
        d.session->SaveGame().LevelCompleted(d.session->Catalogue().levels[35], 4, 10);
        // Animating works from the values taken at creation. In the fresh game the new completion
        // makes one star, yet the label stays 0/3 instead of turning to 1/3.
        menu->AnimateToNewValue();
        d.engine.RunFrames(20);
        EXPECT_EQ(menu->AchievementLabel.Get()->text, c.label);
    }
}

}  // namespace
}  // namespace glissade::testing
