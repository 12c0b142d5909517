#include "platform/sdl/SdlInput.h"

#include <algorithm>

namespace platform {

namespace {

engine::Touch* FindTouch(engine::InputState& input, int id) {
    auto it = std::find_if(input.touches.begin(), input.touches.end(),
                           [&](const engine::Touch& t) { return t.fingerId == id; });
    return it == input.touches.end() ? nullptr : &*it;
}

}  // namespace

void SdlInput::BeginFrame(engine::InputState& input, int drawableWidth, int drawableHeight,
                          int windowWidth, int windowHeight) {
    input.BeginFrame();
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
    scaleX_ = windowWidth > 0 ? drawableWidth_ / static_cast<float>(windowWidth) : 1.0f;
    scaleY_ = windowHeight > 0 ? drawableHeight_ / static_cast<float>(windowHeight) : 1.0f;
}

// Mouse coordinates name a window pixel; its centre is where the pointer is.
engine::Vec2 SdlInput::FromWindow(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f) * scaleX_,
            drawableHeight_ - (static_cast<float>(y) + 0.5f) * scaleY_};
}

engine::Vec2 SdlInput::FromNormalised(float x, float y) const {
    return {x * drawableWidth_, (1 - y) * drawableHeight_};
}

SdlInput::Finger* SdlInput::FindFinger(SDL_TouchID device, SDL_FingerID finger) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return !f.up && f.device == device && f.finger == finger;
    });
    return it == fingers_.end() ? nullptr : &*it;
}

// Touches are numbered from 0, the lowest number not in use, as phones number them;
// SDL's own finger ids can be arbitrary 64-bit values.
int SdlInput::FreeId() const {
    int id = 0;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
        ++id;
    return id;
}

void SdlInput::Apply(const SDL_Event& event, engine::InputState& input) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input.mousePosition = FromWindow(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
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
            finger->up = true;
            if (touch->phase == engine::TouchPhase::Began)
                finger->endPending = true;
            else
                touch->phase = engine::TouchPhase::Ended;
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat)
                break;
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
