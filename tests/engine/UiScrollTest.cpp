/*
 * Drives a vertical scroll view frame by frame, once with a mouse and once with touch, and checks
 * where the list ends up and which tiles count a click. SetUp builds the scene afresh for each
 * test and leaves raw pointers to its view, content and tiles in the fixture. The tests send
 * presses, moves, wheel turns and keys through the engine's input, let frames run and read the
 * view's state back. The offset is 0 at the top of the list and grows towards its end, while
 * screen y grows upwards, so a tile's screen y rises with the offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "tests/support/Pointer.h"

namespace {

// Offsets come from the layout on the screen: equal to a hundredth of a unit.
#define EXPECT_AT(offset) EXPECT_NEAR(view->ScrollOffset(), (offset), 0.01f)

using engine::Key;
using engine::ScrollRect;
using engine::UIButton;
using engine::Vec2;

constexpr int kTiles = 20;
constexpr float kPitch = 250;                      // a tile and the gap below it
// Used in two ways: it is the y of the viewport's upper edge on the screen and, since the viewport
// starts at y 0, its height too.
constexpr float kViewTop = 1720;                   // below a 200-unit header
constexpr float kContent = kTiles * kPitch;        // 5000
constexpr float kMaxOffset = kContent - kViewTop;  // 3280 (the viewport is 1720 high)

// A 1080 x 1920 phone (a pixel a canvas unit): a header along the top and below it a scroll
// view of twenty 1000 x 200 tile buttons, each labelled, one every 250 units.
struct UiScroll : ::testing::TestWithParam<bool> {
    // Declared before pointer, which is built from it; members are built in the order of
    // declaration.
    engine::Engine engine;
    ScrollRect* view = nullptr;
    engine::RectTransform* content = nullptr;
    engine::UIImage* header = nullptr;
    std::vector<UIButton*> tiles;
    // Written with parentheses because braces around kTiles and 0 would make a vector of two
    // numbers, 20 and 0, instead of twenty zeros.
    std::vector<int> clicks = std::vector<int>(kTiles, 0);
    glissade::testing::Pointer pointer{engine, GetParam()};

    void SetUp() override {
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        // The builder runs when scene 0 is loaded, so view, content, header and tiles are filled
        // in only once LoadSceneNow below has returned.
        engine.RegisterScene(0, "list", [this](engine::Scene& scene) {
            engine::Entity& canvas = scene.CreateEntity("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::Entity& top = scene.CreateEntity("Header", &canvas);
            // The insets go left, bottom, right, top. The header keeps y 1720 to 1920, and the
            // list gets a top inset of 200, so the two meet without overlapping.
            top.AddComponent<engine::RectTransform>().Stretch(0, kViewTop, 0, 0);
            header = &top.AddComponent<engine::UIImage>();
            header->raycastTarget = false;  // the clip alone must keep presses off hidden tiles

            engine::Entity& viewport = scene.CreateEntity("List", &canvas);
            viewport.AddComponent<engine::RectTransform>().Stretch(0, 0, 0, 1920 - kViewTop);
            view = &viewport.AddComponent<ScrollRect>();
            engine::Entity& inside = scene.CreateEntity("Content", &viewport);
            content = &inside.AddComponent<engine::RectTransform>();
            // Anchors and pivot lie on the viewport's upper edge, so a new height moves the lower
            // edge alone and the tiles, hung from the top, stay where they are. The height of 100
            // lasts only until SetContentHeight below.
            content->anchorMin = {0, 1};
            content->anchorMax = {1, 1};
            content->pivot = {0, 1};
            content->offsetMin = {0, -100};
            content->offsetMax = {0, 0};
            view->content = engine::HandleTo(content);
            for (int i = 0; i < kTiles; ++i) {
                engine::Entity& tile = scene.CreateEntity("Tile " + std::to_string(i), &inside);
                tile.AddComponent<engine::RectTransform>().Place(
                    {0, 1}, {0, 1}, {40, -25 - kPitch * static_cast<float>(i)}, {1000, 200});
                tile.AddComponent<engine::UIImage>();
                auto& button = tile.AddComponent<UIButton>();
                // Captures i by value, since the loop variable is gone by the time a click comes.
                button.Click.Subscribe([this, i] { ++clicks[static_cast<std::size_t>(i)]; });
                tiles.push_back(&button);
                engine::Entity& label = scene.CreateEntity("Label", &tile);
                label.AddComponent<engine::RectTransform>().Stretch(20, 20, 20, 20);
                label.AddComponent<engine::UIText>("Level " + std::to_string(i + 1));
            }
        });
        engine.LoadSceneNow(0);
        view->SetContentHeight(kContent);
        pointer.Frame();
    }

    // The middle of a tile on the screen at the current scroll offset.
    Vec2 TileCentre(int i) const {
        // The offset lifts the tile, 25 is the space above the first one and 100 is half a tile:
        // tile 2 at offset 0 is at 1720 - 25 - 500 - 100 = 1095. The point goes stale as soon as
        // the list scrolls.
        return {540, kViewTop + view->ScrollOffset() - 25 - kPitch * static_cast<float>(i) - 100};
    }
    // The tile nearest the viewport's middle now.
    int TileInTheMiddle() const {
        // This is TileCentre solved for i with y at 860, the viewport's middle. Offset 0 gives 735
        // / 250 = 2.94, so tile 3. The result is not clamped, but offsets from 0 to 3280 give
        // tiles 3 to 16.
        return static_cast<int>(std::lround((kViewTop / 2 + view->ScrollOffset() - 125) / kPitch));
    }
    void Tap(Vec2 at) {
        pointer.PressOnScreen(at);
        pointer.Release();
    }
    // Runs frames until the view is at rest (at most `frames`); the frames it took.
    int Settle(int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            // Asked before a frame runs, so a view already at rest gives 0. Tests use that 0 to
            // show that a gesture left no motion behind.
            if (!view->Moving() && !view->Dragging())
                return i;
            pointer.Frame();
        }
        // A view that never comes to rest ends here instead of hanging the test.
        return frames;
    }
    // A press that moves `dy` pixels up the screen in `steps` frames, then holds still for
    // `hold` frames and lets go.
    void Swipe(Vec2 from, float dy, int steps, int hold = 0) {
        pointer.PressOnScreen(from);
        // Counts from 1 so that the last move lands exactly on the full dy: 240 in 6 steps goes
        // 40, 80 and on to 240. Fewer steps for the same dy make a faster fling.
        for (int i = 1; i <= steps; ++i)
            pointer.MoveOnScreen(from + Vec2{0, dy * static_cast<float>(i) / steps});
        for (int i = 0; i < hold; ++i)
            pointer.Frame();
        pointer.Release();
    }
    int TotalClicks() const {
        int n = 0;
        for (int c : clicks)
            n += c;
        return n;
    }
};

TEST_P(UiScroll, TheNormalisedPositionRunsFromOneAtTheTopToZeroAtTheBottomClamped) {
    EXPECT_FLOAT_EQ(view->ViewportHeight(), kViewTop);
    EXPECT_FLOAT_EQ(view->ContentHeight(), kContent);
    EXPECT_FLOAT_EQ(view->MaxScrollOffset(), kMaxOffset);
    EXPECT_FLOAT_EQ(view->NormalizedPosition(), 1);
    EXPECT_AT(0);

    // The offset is (1 - position) * 3280, so 0.25 gives 2460, while -3 and 7 count as 0 and 1.
    // The 0.5 has to stay last, because the check after the loop expects to find the view there.
    const struct {
        float set, normalised, offset;
    } cases[] = {{0, 0, kMaxOffset}, {0.25f, 0.25f, 0.75f * kMaxOffset},
                 {1, 1, 0},          {-3, 0, kMaxOffset},
                 {7, 1, 0},          {0.5f, 0.5f, 0.5f * kMaxOffset}};
    for (const auto& c : cases) {
        view->SetNormalizedPosition(c.set);
        EXPECT_NEAR(view->NormalizedPosition(), c.normalised, 1e-5f) << c.set;
        EXPECT_NEAR(view->ScrollOffset(), c.offset, 0.01f) << c.set;
        // An offset that was merely stored would pass the two checks above, so this one reads a
        // tile's real place: at 0.5 the top of tile 0 is at 1720 - 25 + 1640 = 3335.
        EXPECT_NEAR(tiles[0]->GetComponent<engine::RectTransform>()->ScreenRect()->max.y,
                    kViewTop - 25 + c.offset, 0.01f)
            << "the content moved on the screen";
    }
    // A NaN compares false with every number, so a plain range clamp need not stop it.
    view->SetNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(view->NormalizedPosition(), 0.5f, 1e-5f) << "nonsense leaves it where it is";
    pointer.Frame();
    EXPECT_NEAR(view->NormalizedPosition(), 0.5f, 1e-5f) << "and it stays";
    view->ScrollToTop();
    EXPECT_FLOAT_EQ(view->NormalizedPosition(), 1);
    view->ScrollToBottom();
    EXPECT_AT(kMaxOffset);
}

TEST_P(UiScroll, ANewContentHeightKeepsTheTopEdgeAndThePositionInRange) {
    view->SetScrollOffset(1000);
    // The range is now 3000 - 1720 = 1280, so an offset of 1000 still fits. The normalised
    // position changes; the offset must not.
    view->SetContentHeight(3000);
    EXPECT_FLOAT_EQ(view->ContentHeight(), 3000);
    EXPECT_AT(1000) << "the same rows in view";
    view->SetContentHeight(2000);
    EXPECT_AT(2000 - kViewTop) << "clamped to the new bottom";
    // A content no taller than the viewport sits at the top, at 1, whatever it is told.
    view->SetContentHeight(1000);
    EXPECT_AT(0);
    // Without a range, top and bottom are the same place, and it is reported as 1.
    view->SetNormalizedPosition(0);
    EXPECT_FLOAT_EQ(view->NormalizedPosition(), 1);
    EXPECT_AT(0);
    view->SetContentHeight(-50);
    EXPECT_FLOAT_EQ(view->ContentHeight(), 0) << "a negative height counts as none";
    pointer.Frame();
    EXPECT_FALSE(view->ScrollBar()->ActiveSelf()) << "nothing to scroll, no bar";
}

TEST_P(UiScroll, APositionSetBeforeThereIsContentIsTakenOnTheFirstFrame) {
    // With no content there is no range to turn a position into an offset, so the view has to hold
    // on to the 0.25 and report it back until there is one.
    view->content.Reset();
    view->SetNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(view->NormalizedPosition(), 0.25f);
    view->content = engine::HandleTo(content);
    // The frame turns the kept position into an offset: 0.75 * 3280 = 2460.
    pointer.Frame();
    EXPECT_NEAR(view->ScrollOffset(), 0.75f * kMaxOffset, 0.01f);
}

TEST_P(UiScroll, ADragMovesTheContentByThePointersTravelAndClicksNothing) {
    // The moves below are measured from this fixed point on the screen, not from the tile, which
    // travels with the list.
    const Vec2 start = TileCentre(2);
    pointer.PressOnScreen(start);
    EXPECT_EQ(tiles[2]->CurrentState(), UIButton::State::Pressed);
    pointer.MoveOnScreen(start + Vec2{0, 20});  // past the threshold: a drag from here
    EXPECT_EQ(engine.Ui().Scrolling(), view);
    EXPECT_NE(tiles[2]->CurrentState(), UIButton::State::Pressed) << "the press let go";
    EXPECT_EQ(tiles[2]->GetComponent<engine::RectTransform>()->drawScale, (Vec2{1, 1}));
    // The travel used up by the threshold is never made good, so each offset below is the
    // pointer's distance from the start less this amount. Going back from 320 to 220 takes off
    // exactly 100.
    const float threshold = engine::UIEventSystem::DragThresholdPixels(engine.Input());
    EXPECT_NEAR(view->ScrollOffset(), 20 - threshold, 0.01f)
        << "from where it crossed the threshold: no jump";
    pointer.MoveOnScreen(start + Vec2{0, 320});
    EXPECT_NEAR(view->ScrollOffset(), 320 - threshold, 0.01f);
    pointer.MoveOnScreen(start + Vec2{7, 220});  // sideways travel is ignored
    EXPECT_NEAR(view->ScrollOffset(), 220 - threshold, 0.01f);
    EXPECT_TRUE(engine.Input().pressOnUi) << "the board below never sees the drag";
    for (int i = 0; i < 10; ++i)
        pointer.Frame();  // held still: no speed left to fling with
    pointer.Release();
    EXPECT_EQ(TotalClicks(), 0);
    EXPECT_EQ(Settle(), 0) << "let go at rest, it stays";
    EXPECT_NEAR(view->ScrollOffset(), 220 - threshold, 0.01f);
    EXPECT_EQ(engine.Ui().Scrolling(), nullptr);

    // Once a drag, always a drag: back over the start and let go there, still no click.
    const Vec2 again = TileCentre(3);
    pointer.PressOnScreen(again);
    // A move of 30 is past the threshold, since 20 was enough above, so the drag has begun before
    // the pointer returns to its start.
    pointer.MoveOnScreen(again + Vec2{0, -30});
    pointer.MoveOnScreen(again);
    pointer.Release();
    Settle();
    EXPECT_EQ(TotalClicks(), 0);
}

TEST_P(UiScroll, APressThatStaysPutIsATapEvenWithAWobble) {
    Tap(TileCentre(1));
    EXPECT_EQ(clicks[1], 1);
    // Nothing scrolls in this test, so the point stays the middle of tile 4 for both presses on
    // it.
    const Vec2 at = TileCentre(4);
    pointer.PressOnScreen(at);
    pointer.MoveOnScreen(at + Vec2{3, -4});  // 5 pixels: less than the threshold
    EXPECT_EQ(tiles[4]->CurrentState(), UIButton::State::Pressed);
    pointer.Release();
    EXPECT_EQ(clicks[4], 1);
    EXPECT_AT(0) << "a tap scrolls nothing";
    // On a denser screen the threshold is the same distance on the glass: more pixels.
    engine.Input().screenDpi = 400;
    EXPECT_NEAR(engine::UIEventSystem::DragThresholdPixels(engine.Input()), 23.6f, 0.1f);
    pointer.PressOnScreen(at);
    // At this density 15 pixels are less than the 23.6 of the threshold, so it is still a tap. The
    // count is 2 because the wobbling tap before it counted as well.
    pointer.MoveOnScreen(at + Vec2{0, 15});
    pointer.Release();
    EXPECT_EQ(clicks[4], 2);
}

TEST_P(UiScroll, AFlingCoastsOnSlowsAndStopsAndAPressCatchesIt) {
    const Vec2 start = TileCentre(2);
    pointer.PressOnScreen(start);
    for (int i = 1; i <= 6; ++i)
        pointer.MoveOnScreen(start + Vec2{0, 40.0f * static_cast<float>(i)});  // 2400 a second
    // Read before the release, because the list already coasts in the frame in which it is let go.
    const float released = view->ScrollOffset();
    EXPECT_NEAR(released, 240 - engine::UIEventSystem::DragThresholdPixels(engine.Input()), 0.01f);
    pointer.Release();
    EXPECT_GT(view->Velocity(), 1500);
    EXPECT_GT(view->ScrollOffset(), released) << "on its way in the frame it is let go";
    float lastSpeed = view->Velocity();
    float last = released;
    int frames = 0;
    // The cap ends the loop if the view never stops, and the bound of 300 frames after it then
    // fails.
    while (view->Moving() && frames < 600) {
        pointer.Frame();
        ++frames;
        EXPECT_GE(view->ScrollOffset(), last) << "onwards, never back";
        EXPECT_LE(view->Velocity(), lastSpeed) << "slowing";
        last = view->ScrollOffset();
        lastSpeed = view->Velocity();
    }
    EXPECT_LT(frames, 300) << "it stops in a few seconds";
    EXPECT_GT(last, released + 500) << "it coasted";
    EXPECT_FLOAT_EQ(view->Velocity(), 0);
    pointer.Frame();
    EXPECT_AT(last) << "and stays stopped";

    // A tap on a moving list stops it and clicks nothing it happens to land on.
    Swipe(TileCentre(5), 240, 6);
    // One frame of coasting, so that the tap meets a list in motion. If it were already at rest
    // the catch would prove nothing, so the ASSERT below ends the test.
    pointer.Frame();
    ASSERT_TRUE(view->Moving());
    const int middle = TileInTheMiddle();
    Tap(TileCentre(middle));
    EXPECT_EQ(TotalClicks(), 0);
    EXPECT_FALSE(view->Moving());
    const float caught = view->ScrollOffset();
    pointer.Frame();
    EXPECT_AT(caught);
    // The same tile as before, but with its centre worked out again for the offset at which the
    // list was caught.
    Tap(TileCentre(middle));
    EXPECT_EQ(clicks[static_cast<std::size_t>(middle)], 1) << "at rest, a tap is a tap again";
}

TEST_P(UiScroll, PulledPastTheTopItStretchesLessThanThePullAndSpringsBack) {
    const Vec2 start = TileCentre(1);
    pointer.PressOnScreen(start);
    pointer.MoveOnScreen(start + Vec2{0, -10});
    pointer.MoveOnScreen(start + Vec2{0, -410});
    // A negative offset means the list is pulled down past its top. The pull of about 400 must
    // show as more than 50 and less than 400.
    const float stretch = view->ScrollOffset();
    EXPECT_LT(stretch, -50);
    EXPECT_GT(stretch, -400) << "less than the pull";
    // The normalised position stays within 0 and 1 during a stretch, so only ScrollOffset reveals
    // it.
    EXPECT_FLOAT_EQ(view->NormalizedPosition(), 1) << "reported clamped";
    pointer.Release();
    int frames = 0;
    while (view->Moving() && frames < 600) {
        pointer.Frame();
        ++frames;
        // The spring comes back from the negative side, so a value above 0 would mean that it
        // swung past the top.
        EXPECT_LE(view->ScrollOffset(), 0) << "no overshoot past the end";
    }
    EXPECT_LT(frames, 60) << "back within a second";
    EXPECT_AT(0);

    // Flung hard at the bottom: past it, then back to exactly the end.
    view->SetScrollOffset(kMaxOffset - 100);
    // The view stands at 3180, 100 short of the end, and the swipe goes up 60 pixels a frame, so
    // the fling carries it beyond 3280.
    Swipe(TileCentre(17), 300, 5);
    float furthest = 0;
    // The count runs on from the first loop, so 1200 caps the two together.
    while (view->Moving() && frames < 1200) {
        pointer.Frame();
        ++frames;
        furthest = std::max(furthest, view->ScrollOffset());
    }
    EXPECT_GT(furthest, kMaxOffset + 10);
    EXPECT_AT(kMaxOffset);
}

TEST_P(UiScroll, AClampedViewStopsHardAtTheEnds) {
    view->movementType = ScrollRect::MovementType::Clamped;
    const Vec2 start = TileCentre(1);
    pointer.PressOnScreen(start);
    pointer.MoveOnScreen(start + Vec2{0, -10});
    pointer.MoveOnScreen(start + Vec2{0, -410});
    EXPECT_AT(0);
    pointer.Release();
    view->SetScrollOffset(kMaxOffset - 100);
    Swipe(TileCentre(17), 300, 5);
    // A view that has already stopped at the end skips this loop, and the check after it covers
    // that case.
    for (int i = 0; i < 300 && view->Moving(); ++i) {
        pointer.Frame();
        EXPECT_LE(view->ScrollOffset(), kMaxOffset);
    }
    EXPECT_AT(kMaxOffset);
}

TEST_P(UiScroll, TheWheelAndTheKeysScrollByLinesPagesAndToTheEnds) {
    engine::InputState& input = engine.Input();
    // The point is taken at offset 0, y 1095, and stays inside the viewport however far the list
    // scrolls.
    const Vec2 overList = TileCentre(2);
    input.mousePosition = overList;
    // Each step starts where the one before ended, so their order matters. A notch or an arrow is
    // worth 160 and a page 0.9 * 1720 = 1548. Half a notch takes 160 to 240, two notches back
    // would give -80 and stop at 0, and two arrow events take 160 to 480. The page down from 320
    // ends at 1868, from where two pages up stop at 0.
    const struct {
        const char* what;
        float wheel;
        std::vector<Key> keys;
        float offset;  // where it glides to
    } steps[] = {
        {"a notch towards the player", -1, {}, 160},
        {"half a notch, as a touchpad turns", -0.5f, {}, 240},
        {"two notches away", 2, {}, 0},
        {"an arrow down", 0, {Key::ScrollDown}, 160},
        {"an arrow held: it repeats", 0, {Key::ScrollDown, Key::ScrollDown}, 480},
        {"an arrow up", 0, {Key::ScrollUp}, 320},
        {"a page down", 0, {Key::PageDown}, 320 + 0.9f * kViewTop},
        {"page up, page up", 0, {Key::PageUp, Key::PageUp}, 0},
        {"End", 0, {Key::End}, kMaxOffset},
        {"page down at the bottom", 0, {Key::PageDown}, kMaxOffset},
        {"Home", 0, {Key::Home}, 0},
    };
    for (const auto& step : steps) {
        // Set before the frame that is to read them. Settle runs further frames, and the offsets
        // add up only if those do not take the same input again.
        input.wheel = {0, step.wheel};
        input.keysDown = step.keys;
        pointer.Frame();
        const int frames = Settle();
        EXPECT_LT(frames, 45) << step.what << ": a glide, not a crawl";
        EXPECT_NEAR(view->ScrollOffset(), step.offset, 0.01f) << step.what;
    }
    // The wheel over the header, outside the view, scrolls nothing; the flick keys of
    // keyboard play are not the scroll keys.
    input.mousePosition = {540, 1800};
    // If this were taken, the list would go down by three notches, 480, so an offset of 0 shows
    // that it was not.
    input.wheel = {0, -3};
    pointer.Frame();
    input.keysDown = {Key::FlickDown, Key::FlickUp};
    pointer.Frame();
    EXPECT_EQ(Settle(), 0);
    EXPECT_AT(0);
    // A view that does not take the keys leaves them.
    view->keyboardScrolling = false;
    // End is the key to try here, since Home would change nothing at offset 0 and prove nothing.
    input.keysDown = {Key::End};
    pointer.Frame();
    EXPECT_AT(0);
}

TEST_P(UiScroll, ContentScrolledOutOfTheViewportIsNeitherHitNorVisited) {
    view->SetScrollOffset(100);
    // Tile 0 now reaches 75 units above the viewport, under the header.
    const engine::Bounds tile0 = *tiles[0]->GetComponent<engine::RectTransform>()->ScreenRect();
    // Tile 0 spans y 1595 to 1795, so the points at 1760 and 1680 are both inside its own
    // rectangle, and only the viewport's edge at 1720 tells them apart.
    ASSERT_GT(tile0.max.y, kViewTop + 50);
    const engine::UiScreen screen = engine::UiScreen::From(engine.Input());
    const Vec2 hidden{540, kViewTop + 40};
    const Vec2 shown{540, kViewTop - 40};
    ASSERT_TRUE(tile0.Contains(hidden));
    EXPECT_EQ(engine::UIEventSystem::RaycastAt(engine.CurrentScene(), screen, hidden), nullptr);
    EXPECT_EQ(engine::UIEventSystem::RaycastAt(engine.CurrentScene(), screen, shown),
              tiles[0]->GetComponent<engine::UIImage>());
    Tap(hidden);
    EXPECT_EQ(clicks[0], 0) << "not through the header";
    EXPECT_FALSE(engine.Input().pointerOverUi);
    Tap(shown);
    EXPECT_EQ(clicks[0], 1);

    // A press between tiles is on the view itself: it belongs to the interface and drags.
    const Vec2 gap{540, TileCentre(1).y - 112};
    // A tile ends 100 below its centre and the gap is 50 high, so 112 lies 12 units into it, at y
    // 1333.
    EXPECT_EQ(engine::UIEventSystem::RaycastAt(engine.CurrentScene(), screen, gap), view);

    // Only the tiles in sight (and the parts of those) are visited.
    std::vector<std::string> visited;
    int labels = 0;
    engine::VisitUi(engine.CurrentScene(), screen, false,
                    [&](const engine::Entity& e, const engine::UiPlacement&) {
                        // Searching backwards from position 0 can match only at the start of the
                        // name, so this tests for a prefix.
                        if (e.Name().rfind("Tile ", 0) == 0)
                            visited.push_back(e.Name());
                        // Labels are counted apart to show that a tile left out takes its child
                        // with it: eight tiles, eight labels.
                        labels += e.Name() == "Label";
                    });
    // Offset 100: tiles 0 to 7 reach into the 1720 units (tile 7 starts 1675 down).
    ASSERT_EQ(visited.size(), 8u);
    EXPECT_EQ(visited.front(), "Tile 0");
    EXPECT_EQ(visited.back(), "Tile 7");
    EXPECT_EQ(labels, 8);
    // A cull margin lets a tile just out of sight in, for parts that overhang it.
    view->cullMargin = 250;  // tile 8 starts 205 below the viewport
    // The visitor only appends, so the list is emptied first. Tile 8, 205 below the edge, is
    // within the margin of 250; tile 9, at 455, is not.
    visited.clear();
    engine::VisitUi(engine.CurrentScene(), screen, false,
                    [&](const engine::Entity& e, const engine::UiPlacement&) {
                        if (e.Name().rfind("Tile ", 0) == 0)
                            visited.push_back(e.Name());
                    });
    EXPECT_EQ(visited.size(), 9u);
}

TEST_P(UiScroll, TheScrollBarShowsTheViewportsShareAndItsHandleDragsTheList) {
    engine::Entity* bar = view->ScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_EQ(view->GetEntity().Children().back().get(), bar) << "drawn over the content";
    EXPECT_FLOAT_EQ(view->BarVisibility(), 0) << "idle at the start";
    auto* handle = view->BarHandle()->GetComponent<engine::RectTransform>();
    auto* handleImage = view->BarHandle()->GetComponent<engine::UIImage>();
    EXPECT_FALSE(handleImage->raycastTarget) << "a hidden bar takes no press";

    engine::InputState& input = engine.Input();
    input.mousePosition = TileCentre(2);
    // A single notch wakes the bar and puts the handle a little way down, at 160 of 3280.
    input.wheel = {0, -1};
    pointer.Frame();
    Settle();
    EXPECT_FLOAT_EQ(view->BarVisibility(), 1);
    const engine::Bounds track = *bar->GetComponent<engine::RectTransform>()->ScreenRect();
    // A copy of the rectangle at this offset, so it is read again after each scroll that matters.
    engine::Bounds knob = *handle->ScreenRect();
    // The track is as wide as the area that takes presses, and the bar drawn is centred in it, so
    // the bar's right edge is the track's middle plus half of barWidth.
    EXPECT_NEAR(track.max.x - view->barHitWidth / 2 + view->barWidth / 2, 1080 - view->barMargin,
                0.01f)
        << "along the right";
    // The handle's share is 1720 / 5000, or 0.344 of the track.
    EXPECT_NEAR(knob.Size().y, track.Size().y * kViewTop / kContent, 0.5f);
    // The space above the handle is to all the free track as the offset is to its range: 160 /
    // 3280, about 5 percent.
    EXPECT_NEAR(track.max.y - knob.max.y, (track.Size().y - knob.Size().y) * 160 / kMaxOffset,
                0.5f);

    // Dragging the handle half its travel takes the list half way (no threshold).
    const float travel = track.Size().y - knob.Size().y;
    const Vec2 grip = knob.Center();
    pointer.PressOnScreen(grip);
    EXPECT_EQ(engine.Ui().Scrolling(), view);
    const float before = view->ScrollOffset();
    // Down the screen is minus y. Half the travel is worth 3280 / 2 = 1640, so the list goes from
    // 160 to 1800.
    pointer.MoveOnScreen(grip - Vec2{0, travel / 2});
    EXPECT_NEAR(view->ScrollOffset(), before + kMaxOffset / 2, 1);
    knob = *handle->ScreenRect();
    EXPECT_NEAR(knob.Center().y, grip.y - travel / 2, 1) << "the handle stays under the pointer";
    pointer.MoveOnScreen(grip - Vec2{0, 5000});
    EXPECT_AT(kMaxOffset) << "no further than the end";
    pointer.Release();
    EXPECT_EQ(TotalClicks(), 0);
    EXPECT_EQ(Settle(), 0) << "no fling off the bar";

    // Idle, it fades and lets presses through to the list; the mouse over it brings it back.
    const int fade = static_cast<int>((view->barShowSeconds + view->barFadeSeconds) * 60) + 2;
    // Over a tile in the middle of the screen, away from the bar, so that no hover keeps it up.
    // The wait is its show and fade times in frames at 60 a second, with two to spare.
    input.mousePosition = TileCentre(17);
    for (int i = 0; i < fade; ++i)
        pointer.Frame();
    EXPECT_FLOAT_EQ(view->BarVisibility(), 0);
    EXPECT_FALSE(handleImage->raycastTarget);
    knob = *handle->ScreenRect();
    // Only a mouse can hover, so the two kinds of pointer part here.
    if (!GetParam()) {
        input.mousePosition = knob.Center();
        for (int i = 0; i < 10; ++i)
            pointer.Frame();
        EXPECT_FLOAT_EQ(view->BarVisibility(), 1) << "hovered";
        input.mousePosition = TileCentre(17);
        for (int i = 0; i < fade; ++i)
            pointer.Frame();
    } else {
        pointer.PressOnScreen(knob.Center());
        // The handle is at the bottom of its track, so if it took this press the offset would stay
        // at 3280, which is 90 from the expected value and outside the tolerance of 50. That
        // tolerance leaves room for the drag threshold.
        pointer.MoveOnScreen(knob.Center() + Vec2{0, -100});
        EXPECT_NEAR(view->ScrollOffset(), kMaxOffset - 90, 50) << "the list's own drag";
        pointer.Release();
        Settle();
    }
}

// Runs each TEST_P above twice, and the lambda turns the flag into the name shown for the run.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, UiScroll, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

}  // namespace
