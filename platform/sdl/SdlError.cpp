/*
 * Joins the caller's text and SDL's last error as "what: reason", with a fallback when SDL
 * recorded none.
 */
#include "platform/sdl/SdlError.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace platform {

void ThrowSdlError(std::string_view what) {
    std::string message(what);
    const char* reason = SDL_GetError();
    message += ": ";
    message += reason && *reason ? reason : "unknown SDL error";
    throw std::runtime_error(message);
}

}  // namespace platform
