/*
 * Translates SDL events into per-frame input for the engine, in two steps. BeginFrame must run
 * first: it finishes taps left over from the previous frame and stores the sizes and scales that
 * the position conversions in Apply read. Apply is then called once per event and adds to the same
 * InputState, so several events in a frame accumulate. Fingers and the arrow chord are remembered
 * between frames, because a touch or a chord can span many of them.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

namespace platform {

namespace {

// The pointer goes into the touches vector, so use it before anything is added to or removed from
// that vector. Null means the input holds no touch with this id, and the callers then leave the
// touch alone.
engine::Touch* FindTouch(engine::InputState& input, int id) {
    auto it = std::find_if(input.touches.begin(), input.touches.end(),
                           [&](const engine::Touch& t) { return t.fingerId == id; });
    return it == input.touches.end() ? nullptr : &*it;
}

}  // namespace

void SdlInput::BeginFrame(engine::InputState& input, int drawableWidth, int drawableHeight,
                          int windowWidth, int windowHeight) {
    input.BeginFrame();
    // Drops fingers whose end was already reported, which frees their ids. This has to come before
    // the loop below: a tap from the last frame still has endPending set, survives here, is marked
    // Ended by the loop, and is dropped one BeginFrame later.
    std::erase_if(fingers_, [](const Finger& f) { return f.up && !f.endPending; });
    // A tap that went down and up within one frame still shows as began, then as ended
    // here, so the game sees both.
    for (Finger& f : fingers_) {
        if (f.endPending) {
            if (engine::Touch* touch = FindTouch(input, f.id))
                touch->phase = engine::TouchPhase::Ended;
            f.endPending = false;
        }
    }
    input.screenWidth = drawableWidth;
    input.screenHeight = drawableHeight;
    input.touchSupported = SDL_GetNumTouchDevices() > 0;
    drawableWidth_ = static_cast<float>(drawableWidth);
    drawableHeight_ = static_cast<float>(drawableHeight);
    // Window units can be larger than drawable pixels on a high-density display: 2560 drawable
    // pixels across a 1280-wide window give a scale of 2. A zero window size falls back to 1
    // instead of dividing by zero.
    scaleX_ = windowWidth > 0 ? drawableWidth_ / static_cast<float>(windowWidth) : 1.0f;
    scaleY_ = windowHeight > 0 ? drawableHeight_ / static_cast<float>(windowHeight) : 1.0f;
}

// Mouse coordinates name a window pixel; its centre is where the pointer is.
engine::Vec2 SdlInput::FromWindow(int x, int y) const {
    // With a scale of 2 and a drawable 1440 high, window pixel (0, 0) becomes (1, 1439): half a
    // window pixel in from the left, and the same down from the top once y is flipped.
    return {(static_cast<float>(x) + 0.5f) * scaleX_,
            drawableHeight_ - (static_cast<float>(y) + 0.5f) * scaleY_};
}

// SDL gives finger positions as fractions of the window with y running down, so no window scale is
// needed. On a 1000 x 2000 drawable, (0.25, 0.25) becomes (250, 1500).
engine::Vec2 SdlInput::FromNormalised(float x, float y) const {
    return {x * drawableWidth_, (1 - y) * drawableHeight_};
}

// Lifted fingers are skipped, since they stay in the list until a later BeginFrame and SDL may
// reuse the same finger id for a new touch meanwhile. The device is compared too, because a finger
// id alone need not be unique across devices.
SdlInput::Finger* SdlInput::FindFinger(SDL_TouchID device, SDL_FingerID finger) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return !f.up && f.device == device && f.finger == finger;
    });
    return it == fingers_.end() ? nullptr : &*it;
}

// Touches are numbered from 0, the lowest number not in use, as phones number them;
// SDL's own finger ids can be arbitrary 64-bit values.
int SdlInput::FreeId() const {
    // Lifted fingers still in the list count as in use, so a new touch cannot share an id with one
    // whose end is being reported. With 0 and 2 taken, the result is 1.
    int id = 0;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
        ++id;
    return id;
}

// Expects only arrow keys and no repeats, because each call raises the count that ArrowUp brings
// back down. Within one axis the last key pressed wins: left and then right leaves chordX_ at 1.
void SdlInput::ArrowDown(SDL_Keycode key) {
    ++arrowsHeld_;
    if (key == SDLK_LEFT)
        chordX_ = -1;
    else if (key == SDLK_RIGHT)
        chordX_ = 1;
    else if (key == SDLK_UP)
        chordY_ = 1;
    else if (key == SDLK_DOWN)
        chordY_ = -1;
}

void SdlInput::ArrowUp(SDL_Keycode key, engine::InputState& input) {
    // Apply passes on every key release, so other keys must be turned away before the count is
    // touched.
    if (key != SDLK_LEFT && key != SDLK_RIGHT && key != SDLK_UP && key != SDLK_DOWN)
        return;
    if (arrowsHeld_ == 0)
        return;  // held before the window had the focus
    if (--arrowsHeld_ > 0)
        return;
    using engine::Key;
    // Indexed by x and then y, each shifted from -1..1 to 0..2. Left and up held together give
    // chordX_ -1 and chordY_ 1, so kChords[0][2], FlickUpLeft. The centre cell is filler, as the
    // check below keeps (0, 0) out of the table.
    static constexpr Key kChords[3][3] = {
        {Key::FlickDownLeft, Key::FlickLeft, Key::FlickUpLeft},
        {Key::FlickDown, Key::FlickDown, Key::FlickUp},
        {Key::FlickDownRight, Key::FlickRight, Key::FlickUpRight},
    };
    if (chordX_ != 0 || chordY_ != 0)
        input.keysDown.push_back(kChords[chordX_ + 1][chordY_ + 1]);
    // Releasing one arrow of several leaves the directions as they are; they are cleared only
    // here, so the next chord starts from nothing.
    chordX_ = 0;
    chordY_ = 0;
}

// Scrolling keys go down at once and again as the key repeats. The up and down arrows
// scroll as well as starting a flick's chord: a level has no scroll view to answer them, and
// the home screen no block to flick.
void SdlInput::ScrollKey(SDL_Keycode key, engine::InputState& input) {
    using engine::Key;
    switch (key) {
        case SDLK_UP:
            input.keysDown.push_back(Key::ScrollUp);
            break;
        case SDLK_DOWN:
            input.keysDown.push_back(Key::ScrollDown);
            break;
        case SDLK_PAGEUP:
            input.keysDown.push_back(Key::PageUp);
            break;
        case SDLK_PAGEDOWN:
            input.keysDown.push_back(Key::PageDown);
            break;
        case SDLK_HOME:
            input.keysDown.push_back(Key::Home);
            break;
        case SDLK_END:
            input.keysDown.push_back(Key::End);
            break;
        default:
            break;
    }
}

void SdlInput::Apply(const SDL_Event& event, engine::InputState& input) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes up from touches are ignored here and in the button and
            // wheel cases, or one finger would act as both a touch and the mouse.
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input.mousePosition = FromWindow(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                // The position is taken from the click itself, so it is right even if no motion
                // event came before it. A press and release within one frame leave mouseHeld false
                // but both edge flags set.
                input.mousePosition = FromWindow(event.button.x, event.button.y);
                input.mouseHeld = true;
                input.mousePressedThisFrame = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.mousePosition = FromWindow(event.button.x, event.button.y);
                input.mouseHeld = false;
                input.mouseReleasedThisFrame = true;
            }
            break;
        case SDL_FINGERDOWN: {
            const engine::Vec2 position = FromNormalised(event.tfinger.x, event.tfinger.y);
            if (Finger* known = FindFinger(event.tfinger.touchId, event.tfinger.fingerId)) {
                // A repeated down for a finger already down is a move.
                if (engine::Touch* touch = FindTouch(input, known->id))
                    touch->position = position;
                break;
            }
            const int id = FreeId();
            fingers_.push_back({event.tfinger.touchId, event.tfinger.fingerId, id});
            input.touches.push_back({id, position, engine::TouchPhase::Began});
            break;
        }
        case SDL_FINGERMOTION: {
            Finger* finger = FindFinger(event.tfinger.touchId, event.tfinger.fingerId);
            engine::Touch* touch = finger ? FindTouch(input, finger->id) : nullptr;
            if (!touch)
                break;
            touch->position = FromNormalised(event.tfinger.x, event.tfinger.y);
            // A touch that began this frame stays Began when it moves, so the game does not miss
            // its start; only the position changes.
            if (touch->phase != engine::TouchPhase::Began)
                touch->phase = engine::TouchPhase::Moved;
            break;
        }
        case SDL_FINGERUP: {
            Finger* finger = FindFinger(event.tfinger.touchId, event.tfinger.fingerId);
            engine::Touch* touch = finger ? FindTouch(input, finger->id) : nullptr;
            if (!touch)
                break;
            touch->position = FromNormalised(event.tfinger.x, event.tfinger.y);
            // From here FindFinger no longer matches this entry, so a later down with the same SDL
            // id starts a new touch.
            finger->up = true;
            // A touch has one phase per frame, so a touch still at Began keeps it and its end
            // waits for the next BeginFrame.
            if (touch->phase == engine::TouchPhase::Began)
                finger->endPending = true;
            else
                touch->phase = engine::TouchPhase::Ended;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID)
                break;
            // Away from the player is up, unless the device says it turns the other way.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // Added up rather than assigned, since several wheel events can arrive in one frame;
            // the precise values keep fractions of a notch.
            input.wheel.x += flip * event.wheel.preciseX;
            input.wheel.y += flip * event.wheel.preciseY;
            break;
        }
        case SDL_KEYUP:
            ArrowUp(event.key.keysym.sym, input);
            break;
        case SDL_TEXTINPUT:
            input.typed += event.text.text;
            break;
        case SDL_KEYDOWN:
            // Comes before the repeat check so that a held key goes on scrolling. The keys below
            // act once per press, and the arrows depend on that: counted repeats would keep
            // arrowsHeld_ above zero after the release.
            ScrollKey(event.key.keysym.sym, input);
            if (event.key.repeat)
                break;
            if (event.key.keysym.sym == SDLK_BACKSPACE)
                input.keysDown.push_back(engine::Key::EraseBack);
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    input.keysDown.push_back(engine::Key::Back);
                    break;
                case SDLK_r:
                    input.keysDown.push_back(engine::Key::Restart);
                    break;
                case SDLK_F11:
                    input.keysDown.push_back(engine::Key::ToggleFullscreen);
                    break;
                case SDLK_n:
                    input.keysDown.push_back(engine::Key::Next);
                    break;
                case SDLK_u:
                    input.keysDown.push_back(engine::Key::Undo);
                    break;
                case SDLK_h:
                    input.keysDown.push_back(engine::Key::Hint);
                    break;
                case SDLK_TAB:
                    input.keysDown.push_back((event.key.keysym.mod & KMOD_SHIFT) != 0
                                                 ? engine::Key::SelectPrevious
                                                 : engine::Key::SelectNext);
                    break;
                case SDLK_LEFT:
                case SDLK_RIGHT:
                case SDLK_UP:
                case SDLK_DOWN:
                    // Only records the direction; the flick itself is pushed by ArrowUp.
                    ArrowDown(event.key.keysym.sym);
                    break;
                // Keypad digits flick as soon as they are pressed, in the direction of their place
                // around the 5, and take no part in the arrow chord.
                case SDLK_KP_7:
                    input.keysDown.push_back(engine::Key::FlickUpLeft);
                    break;
                case SDLK_KP_9:
                    input.keysDown.push_back(engine::Key::FlickUpRight);
                    break;
                case SDLK_KP_1:
                    input.keysDown.push_back(engine::Key::FlickDownLeft);
                    break;
                case SDLK_KP_3:
                    input.keysDown.push_back(engine::Key::FlickDownRight);
                    break;
                case SDLK_KP_4:
                    input.keysDown.push_back(engine::Key::FlickLeft);
                    break;
                case SDLK_KP_6:
                    input.keysDown.push_back(engine::Key::FlickRight);
                    break;
                case SDLK_KP_8:
                    input.keysDown.push_back(engine::Key::FlickUp);
                    break;
                case SDLK_KP_2:
                    input.keysDown.push_back(engine::Key::FlickDown);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_SPACE:
                    input.keysDown.push_back(engine::Key::Submit);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace platform
