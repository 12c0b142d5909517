#pragma once

#include <vector>

#include <SDL.h>

#include "engine/input/InputState.h"

namespace platform {

// Turns SDL's events into the engine's input state: positions in drawable pixels from the
// bottom-left corner with y up, the primary mouse button, touches and the game's keys.
class SdlInput {
  public:
    // Starts a frame: clears the last frame's edges and takes the current sizes, which
    // convert window coordinates (what events carry) into drawable pixels.
    void BeginFrame(engine::InputState& input, int drawableWidth, int drawableHeight,
                    int windowWidth, int windowHeight);
    void Apply(const SDL_Event& event, engine::InputState& input);

  private:
    struct Finger {
        SDL_TouchID device;
        SDL_FingerID finger;
        int id;
        bool up = false;          // lifted; its id is free from the next frame
        bool endPending = false;  // lifted in the frame it went down
    };

    engine::Vec2 FromWindow(int x, int y) const;
    engine::Vec2 FromNormalised(float x, float y) const;
    Finger* FindFinger(SDL_TouchID device, SDL_FingerID finger);
    int FreeId() const;

    // Arrow keys make a chord: the flick goes when the last of them is released, in the
    // direction of all that were down together (two make a diagonal).
    void ArrowDown(SDL_Keycode key);
    void ArrowUp(SDL_Keycode key, engine::InputState& input);
    void ScrollKey(SDL_Keycode key, engine::InputState& input);

    std::vector<Finger> fingers_;
    int arrowsHeld_ = 0;
    int chordX_ = 0;
    int chordY_ = 0;
    float drawableWidth_ = 0;
    float drawableHeight_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
};

}  // namespace platform
