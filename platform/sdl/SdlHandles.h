#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace platform {

// Owners for SDL objects, so that every exit path frees them in the right order.
template <auto Destroy>
struct SdlDeleter {
    template <class T>
    void operator()(T* object) const {
        if (object)
            Destroy(object);
    }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter<&SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<&SDL_DestroyRenderer>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter<&SDL_DestroyTexture>>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter<&SDL_FreeSurface>>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter<&TTF_CloseFont>>;

}  // namespace platform
