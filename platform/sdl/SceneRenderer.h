#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/tilemap/Tilemap.h"
#include "platform/sdl/PictureTextures.h"
#include "platform/sdl/TextTextures.h"
#include "platform/sdl/UiRenderer.h"

namespace engine {
class Camera;
class ParticleSystem;
class SpriteRenderer;
class TilemapRenderer;
class TextRenderer;
}  // namespace engine

namespace platform {

// Draws a scene as its first active camera sees it: sprites, tilemaps and texts in
// ascending sorting order, scene order breaking ties; then its user interface over all of
// it (UiRenderer), also in a scene without a camera.
class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer& renderer, const engine::PictureRegistry& pictures,
                  const TextTextures::Fonts& fonts = {});

    // Draws into the renderer's current target, `width` x `height` pixels.
    void Draw(const engine::Scene& scene, int width, int height);

  private:
    struct Item;
    struct View;
    struct Placement;

    void Collect(const engine::Entity& entity, std::vector<Item>& items,
                 const engine::Camera*& camera) const;
    void DrawSprite(const engine::SpriteRenderer& sprite, const View& view);
    void DrawTilemap(const engine::TilemapRenderer& tilemap, const View& view);
    // One picture's cells of a tile layer, in one batch.
    void DrawTiles(const engine::TilemapRenderer& renderer, const engine::Tilemap& tilemap,
                   const std::string& picture, const std::vector<engine::Cell>& cells,
                   const View& view);
    void DrawText(const engine::TextRenderer& text, const View& view);
    // A particle effect's trails, in its particles' picture; the particles are sprites.
    void DrawTrails(const engine::ParticleSystem& particles, const View& view);
    // Queues a textured rectangle from `low` to `high` in the frame of `placement`;
    // Submit draws everything queued with one texture.
    void AddQuad(const Placement& placement, engine::Vec2 low, engine::Vec2 high,
                 engine::Color color, const View& view);
    void Submit(SDL_Texture* texture);
    // Picture pixels per screen pixel when `image` covers `worldSize` units.
    static float Minification(const engine::Image& image, engine::Vec2 worldSize, const View& view);

    SDL_Renderer& renderer_;
    const engine::PictureRegistry& pictures_;
    PictureTextures textures_;
    TextTextures texts_;
    UiRenderer ui_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // SDL's software renderer draws any axis-aligned quad as a plain unrotated copy, so a
    // picture turned by a quarter turn would come out upright; see AddQuad.
    bool software_ = false;
};

}  // namespace platform
