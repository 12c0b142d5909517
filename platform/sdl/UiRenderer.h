#pragma once

#include <vector>

#include <SDL.h>

#include "engine/physics/Bounds.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/PictureTextures.h"
#include "platform/sdl/TextTextures.h"

namespace engine {
class Scene;
class UIImage;
class UIText;
}  // namespace engine

namespace platform {

// Draws the user interface of a scene over what is already in the target: every canvas
// in drawing order (engine/ui/Canvas), in the screen pixels its layout and hit tests use.
// Images are stretched, kept in shape or 9-sliced; texts are rendered line by line at the
// whole pixel size they are laid out at and placed on whole pixels, so they stay crisp.
// What lies in a scroll view is clipped to its viewport (SDL's clip rectangle, within any
// the target had, which is put back afterwards); what is scrolled out of it is skipped.
class UiRenderer {
  public:
    UiRenderer(SDL_Renderer& renderer, const engine::PictureRegistry& pictures,
               PictureTextures& textures, TextTextures& texts);

    void Draw(const engine::Scene& scene, const engine::UiScreen& screen);

  private:
    class KeptClip;

    void DrawImage(const engine::UIImage& image, const engine::Bounds& rect, float pixelsPerUnit);
    void DrawText(const engine::UIText& text, const engine::Bounds& rect, float pixelsPerUnit);
    // Queues a rectangle in screen pixels (y up) showing the texture's part from (u0, v0)
    // to (u1, v1) (v down the picture's rows).
    void AddQuad(const engine::Bounds& at, SDL_FPoint uvLow, SDL_FPoint uvHigh, SDL_Color color);
    void Copy(SDL_Texture* texture, const engine::Bounds& at, SDL_Color tint);
    void Submit(SDL_Texture* texture);

    SDL_Renderer& renderer_;
    const engine::PictureRegistry& pictures_;
    PictureTextures& textures_;
    TextTextures& texts_;
    float screenHeight_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform
