#include "platform/sdl/SdlLibraries.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string_view>

#include "platform/sdl/SdlError.h"

namespace platform {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

}  // namespace

SdlLibraries::SdlLibraries(bool offscreen) {
    // Touches and clicks are separate inputs to the game; SDL would otherwise report each
    // as the other too.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Without a display the software renderer's pixels stay in memory; SDL would otherwise
    // load a GL driver just to copy them into a window nobody sees.
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (offscreen || (requested && std::string_view(requested) == "offscreen"))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int status = SDL_InitSubSystem(kSubsystems);
    if (offscreen)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (status != 0)
        ThrowSdlError("cannot start SDL's video");
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    headless_ = name == "offscreen" || name == "dummy";
    if (TTF_Init() != 0) {
        SDL_QuitSubSystem(kSubsystems);
        ThrowSdlError("cannot start SDL_ttf");
    }
}

SdlLibraries::~SdlLibraries() {
    TTF_Quit();
    SDL_QuitSubSystem(kSubsystems);
}

}  // namespace platform
