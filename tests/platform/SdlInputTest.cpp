/*
 * Feeds made-up SDL events to a front end and checks the engine input state that comes out. The
 * push helpers put events on SDL's own queue, and the next frame turns whatever is queued into
 * positions, phases and key lists. Events pushed between two frames therefore land in the same
 * input state, and several tests depend on that grouping. The last two tests drive the frame loop
 * and its clock instead.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace {

using engine::Key;
using engine::TouchPhase;

// The sides differ so that swapped axes show up, and finger fractions come out as whole pixels:
// 0.25 of 400 is 100.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

class SdlInput : public ::testing::Test {
  protected:
    // Runs one frame over the events pushed so far. The reference is to the engine's current
    // input, so read it before calling this again. It fails the test once the window is closed,
    // because RunFrame then returns false.
    const engine::InputState& Frame() {
        EXPECT_TRUE(frontEnd_.RunFrame());
        return engine_.Input();
    }
    // Must stay above the front end, which is built with a reference to it and is destroyed first.
    engine::Engine engine_;
    platform::SdlFrontEnd frontEnd_{engine_, {kWidth, kHeight, false, "test", true, {}, {}}};
};

// Takes window coordinates as SDL gives them, with y counted from the top.
void PushMouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void PushMouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

// Takes x and y as fractions of the window, y from the top. All fingers share one touch device, so
// only the finger id tells them apart.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 3;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

// The modifiers travel in the event itself; SDL's global modifier state is left alone.
void PushKey(SDL_Keycode key, bool repeat = false, Uint32 type = SDL_KEYDOWN, Uint16 mod = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.mod = mod;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&event);
}

TEST_F(SdlInput, MouseIsInDrawablePixelsFromTheBottomLeft) {
    EXPECT_EQ(Frame().screenWidth, kWidth);
    EXPECT_EQ(engine_.Input().screenHeight, kHeight);

    PushMouseButton(SDL_MOUSEBUTTONDOWN, 40, 30);
    const engine::InputState& down = Frame();
    EXPECT_TRUE(down.mouseHeld);
    EXPECT_TRUE(down.mousePressedThisFrame);
    EXPECT_FALSE(down.mouseReleasedThisFrame);
    // The centre of window pixel (40, 30), counted from the bottom.
    EXPECT_FLOAT_EQ(down.mousePosition.x, 40.5f);
    // 300 - 30.5 = 269.5.
    EXPECT_FLOAT_EQ(down.mousePosition.y, kHeight - 30.5f);

    PushMouseMotion(100, 200);
    // The left button is still down, so the right one must neither count as a new press nor end
    // the hold.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT);  // not the primary button
    const engine::InputState& held = Frame();
    EXPECT_TRUE(held.mouseHeld);
    EXPECT_FALSE(held.mousePressedThisFrame);
    EXPECT_FLOAT_EQ(held.mousePosition.x, 100.5f);
    EXPECT_FLOAT_EQ(held.mousePosition.y, kHeight - 200.5f);

    PushMouseButton(SDL_MOUSEBUTTONUP, 120, 210);
    const engine::InputState& up = Frame();
    EXPECT_FALSE(up.mouseHeld);
    EXPECT_TRUE(up.mouseReleasedThisFrame);
    // No motion was pushed: the release event carries its own position.
    EXPECT_FLOAT_EQ(up.mousePosition.x, 120.5f);

    const engine::InputState& after = Frame();
    EXPECT_FALSE(after.mouseReleasedThisFrame);
    EXPECT_TRUE(after.touches.empty());  // the mouse is never reported as a touch
}

TEST_F(SdlInput, FingersGoThroughTheirPhases) {
    // SDL's id 9001 becomes finger 0, the first small number free.
    PushFinger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    const engine::InputState& began = Frame();
    ASSERT_EQ(began.touches.size(), 1u);
    EXPECT_EQ(began.touches[0].fingerId, 0);
    EXPECT_EQ(began.touches[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(began.touches[0].position.x, 100);
    EXPECT_FLOAT_EQ(began.touches[0].position.y, 150);
    EXPECT_FALSE(began.mousePressedThisFrame);  // nor a touch as the mouse

    PushFinger(SDL_FINGERDOWN, 77, 0.9f, 0.1f);
    PushFinger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f);
    const engine::InputState& moved = Frame();
    ASSERT_EQ(moved.touches.size(), 2u);
    EXPECT_EQ(moved.touches[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(moved.touches[0].position.x, 200);
    // y is flipped here too: 300 - 0.25 * 300 = 225.
    EXPECT_FLOAT_EQ(moved.touches[0].position.y, 225);
    EXPECT_EQ(moved.touches[1].fingerId, 1);
    EXPECT_EQ(moved.touches[1].phase, TouchPhase::Began);

    PushFinger(SDL_FINGERUP, 9001, 0.5f, 0.3f);
    const engine::InputState& ended = Frame();
    // A lifted finger stays listed for one frame so that its end can be seen; the other one had no
    // event and is stationary.
    ASSERT_EQ(ended.touches.size(), 2u);
    EXPECT_EQ(ended.touches[0].phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(ended.touches[0].position.y, 210);
    EXPECT_EQ(ended.touches[1].phase, TouchPhase::Stationary);

    const engine::InputState& later = Frame();
    ASSERT_EQ(later.touches.size(), 1u);
    // The remaining finger moves to index 0 but keeps number 1, so follow a touch by fingerId and
    // not by its index.
    EXPECT_EQ(later.touches[0].fingerId, 1);

    // A tap within one frame shows as began, then as ended in the next frame.
    PushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 5, 0.5f, 0.5f);
    const engine::InputState& tap = Frame();
    ASSERT_EQ(tap.touches.size(), 2u);
    EXPECT_EQ(tap.touches[1].fingerId, 0);  // the lowest free number
    EXPECT_EQ(tap.touches[1].phase, TouchPhase::Began);
    const engine::InputState& tapEnd = Frame();
    ASSERT_EQ(tapEnd.touches.size(), 2u);
    EXPECT_EQ(tapEnd.touches[1].phase, TouchPhase::Ended);
    EXPECT_EQ(Frame().touches.size(), 1u);
}

TEST_F(SdlInput, GameKeysAreReportedOncePerPress) {
    const struct {
        SDL_Keycode sdl;
        Key key;
    } keys[] = {{SDLK_ESCAPE, Key::Back},   {SDLK_AC_BACK, Key::Back},
                {SDLK_r, Key::Restart},     {SDLK_F11, Key::ToggleFullscreen},
                {SDLK_RETURN, Key::Submit}, {SDLK_KP_ENTER, Key::Submit},
                {SDLK_SPACE, Key::Submit}};
    for (const auto& k : keys) {
        PushKey(k.sdl);
        const engine::InputState& input = Frame();
        ASSERT_EQ(input.keysDown.size(), 1u) << SDL_GetKeyName(k.sdl);
        EXPECT_EQ(input.keysDown[0], k.key);
        PushKey(k.sdl, true);  // held down: no new press
        // A key outside the table adds nothing to the list either.
        PushKey(SDLK_a);
        EXPECT_TRUE(Frame().keysDown.empty());
    }
}

TEST_F(SdlInput, KeyboardPlayKeysSelectAndFlick) {
    PushKey(SDLK_TAB);
    EXPECT_EQ(Frame().keysDown, std::vector{Key::SelectNext});
    // Shift is read from the event's modifiers. Tab was not released in between, but without the
    // repeat flag this is a new press.
    PushKey(SDLK_TAB, false, SDL_KEYDOWN, KMOD_LSHIFT);
    EXPECT_EQ(Frame().keysDown, std::vector{Key::SelectPrevious});
    // A keypad digit flicks on the press, unlike the arrows below.
    PushKey(SDLK_KP_7);
    EXPECT_EQ(Frame().keysDown, std::vector{Key::FlickUpLeft});

    // Arrows flick when the last one is let go, two together making a diagonal.
    PushKey(SDLK_UP);
    EXPECT_EQ(Frame().keysDown, std::vector{Key::ScrollUp}) << "a scroll view's line, no flick";
    PushKey(SDLK_RIGHT);
    // Right is still held, so letting go of Up gives no flick yet; the release of Right then
    // yields both directions together.
    PushKey(SDLK_UP, false, SDL_KEYUP);
    EXPECT_TRUE(Frame().keysDown.empty());
    PushKey(SDLK_RIGHT, false, SDL_KEYUP);
    EXPECT_EQ(Frame().keysDown, std::vector{Key::FlickUpRight});
    PushKey(SDLK_LEFT);
    PushKey(SDLK_LEFT, false, SDL_KEYUP);
    // A press and release within one frame still flick, and nothing of the earlier diagonal is
    // left over.
    EXPECT_EQ(Frame().keysDown, std::vector{Key::FlickLeft});
    PushKey(SDLK_DOWN, false, SDL_KEYUP);  // a release with nothing pressed: nothing
    EXPECT_TRUE(Frame().keysDown.empty());
}

void PushWheel(float preciseY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.which = which;
    // The cast drops the fraction, so -0.25 becomes 0 here and survives only in preciseY.
    event.wheel.y = static_cast<Sint32>(preciseY);
    event.wheel.preciseY = preciseY;
    event.wheel.direction = direction;
    SDL_PushEvent(&event);
}

TEST_F(SdlInput, TheWheelTurnsInPreciseNotchesForOneFrame) {
    PushWheel(1.5f);
    EXPECT_FLOAT_EQ(Frame().wheel.y, 1.5f) << "away from the player: up";
    EXPECT_FLOAT_EQ(Frame().wheel.y, 0) << "only in the frame it turned";
    PushWheel(-0.25f);
    PushWheel(-0.5f);
    EXPECT_FLOAT_EQ(Frame().wheel.y, -0.75f) << "a frame's turns add up";
    PushWheel(2, SDL_MOUSEWHEEL_FLIPPED);
    EXPECT_FLOAT_EQ(Frame().wheel.y, -2) << "a device that says it turns the other way";
    // SDL_TOUCH_MOUSEID marks mouse events that SDL derives from touches.
    PushWheel(3, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID);
    EXPECT_FLOAT_EQ(Frame().wheel.y, 0) << "none made up from touches";
}

TEST_F(SdlInput, ScrollKeysGoDownAtOnceAndRepeatWhileArrowsStillFlickOnRelease) {
    const struct {
        SDL_Keycode sdl;
        Key key;
    } keys[] = {{SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown},
                {SDLK_HOME, Key::Home},     {SDLK_END, Key::End},
                {SDLK_UP, Key::ScrollUp},   {SDLK_DOWN, Key::ScrollDown}};
    for (const auto& k : keys) {
        PushKey(k.sdl);
        EXPECT_EQ(Frame().keysDown, std::vector{k.key}) << SDL_GetKeyName(k.sdl);
        PushKey(k.sdl, true);
        PushKey(k.sdl, true);
        // The list keeps duplicates: two repeats in one frame give two entries.
        EXPECT_EQ(Frame().keysDown, (std::vector{k.key, k.key})) << "held, it repeats";
        PushKey(k.sdl, false, SDL_KEYUP);
        // Takes up the release, since an arrow flicks on it and would otherwise add a key to the
        // next round's exact comparison.
        Frame();
    }
    // The arrow's flick for keyboard play comes on its release as before.
    PushKey(SDLK_DOWN);
    PushKey(SDLK_DOWN, true);
    PushKey(SDLK_DOWN, false, SDL_KEYUP);
    // Keys are listed in event order: the press, its repeat, then the flick from the release.
    EXPECT_EQ(Frame().keysDown, (std::vector{Key::ScrollDown, Key::ScrollDown, Key::FlickDown}));
}

TEST_F(SdlInput, TheFrontEndHandsItsSafeAreaToTheInputState) {
    EXPECT_EQ(Frame().safeArea, engine::ScreenInsets{}) << "a desktop window has none";
    frontEnd_.SetSafeArea({40, 20, 0, 10});
    EXPECT_EQ(engine_.Input().safeArea, (engine::ScreenInsets{40, 20, 0, 10})) << "at once";
    // Guards against a frame that refills the input state and loses the insets.
    EXPECT_EQ(Frame().safeArea, (engine::ScreenInsets{40, 20, 0, 10})) << "and every frame";
}

TEST_F(SdlInput, RunStopsWhenTheWindowIsClosed) {
    int frames = 0;
    frontEnd_.Run([&] {
        if (++frames == 3) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    EXPECT_EQ(frames, 3);
    // The close is remembered: no new quit event is pushed, yet a further frame is refused.
    EXPECT_FALSE(frontEnd_.RunFrame());
    EXPECT_EQ(engine_.GetTime().frame, 3u);

    const platform::FrameStats stats = frontEnd_.Stats();
    EXPECT_EQ(stats.frames, 3u);
    EXPECT_GT(stats.meanMs, 0);
    // Real timings vary from run to run, so only relations that hold for any set of frames are
    // checked.
    EXPECT_LE(stats.meanMs, stats.maxMs);
    EXPECT_LE(stats.p95Ms, stats.maxMs);
}

TEST_F(SdlInput, GameTimeFollowsRealTimeWithACap) {
    Frame();
    EXPECT_GT(engine_.GetTime().deltaTime, 0);
    SDL_Delay(150);
    Frame();
    // The wait of at least 0.15 s is over the cap, so the step is exactly 0.1 however slow the
    // machine is.
    EXPECT_DOUBLE_EQ(engine_.GetTime().deltaTime, 0.1);
}

}  // namespace
