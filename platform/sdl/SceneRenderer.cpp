/*
 * Draws a scene in one pass: the entity tree is flattened into a list of drawable components, the
 * list is sorted, and each entry turns into textured quads, with the user interface on top. World
 * positions pass through the entity's Placement to world space and then through the View to
 * pixels. The draw methods share one pair of vertex and index buffers: AddQuad appends to them,
 * and Submit draws them with a single texture and empties them. Quads with different textures
 * therefore need a Submit in between, and a method must not return with quads still waiting.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "platform/sdl/PatternedTile.h"
#include "platform/sdl/SdlError.h"

namespace platform {

namespace {

// Shown when a scene has no camera to say what to clear with.
constexpr engine::Color kNoCameraBackground{0.06f, 0.06f, 0.08f, 1};

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(engine::Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

engine::Color Multiply(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void Clear(SDL_Renderer& renderer, engine::Color color) {
    const SDL_Color c = ToSdl({color.r, color.g, color.b, 1});
    SDL_SetRenderDrawColor(&renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(&renderer);
}

// SDL's software renderer draws a quad whose sides run along the pixel axes as a plain
// upright copy of the picture, whatever its corners say. That is right only when the
// picture's bottom-left corner is drawn bottom left and its x runs right: a quad turned by
// quarter turns, or mirrored, must be drawn as triangles instead.
bool NeedsTilt(const SDL_FPoint (&at)[4]) {
    // The corners come in AddQuad's order: bottom left, bottom right, top right, top left. The
    // first case has the bottom edge level, the second has it upright, as after a quarter turn. A
    // plain quad at (0,10), (10,10), (10,0), (0,0) is upright; mirrored in x it starts (10,10),
    // (0,10), so at[1].x is the smaller and the quad needs the tilt.
    const bool axisAligned =
        (at[0].y == at[1].y && at[0].x == at[3].x) || (at[0].x == at[1].x && at[0].y == at[3].y);
    const bool upright = at[1].x > at[0].x && at[3].y < at[0].y;
    return axisAligned && !upright;
}

}  // namespace

// An entity's world placement, read once for all the corners drawn on it; the same
// arithmetic as Entity::TransformPoint.
struct SceneRenderer::Placement {
    explicit Placement(const engine::Entity& entity)
        : position(entity.Position().XY()),
          rotation(entity.Rotation()),
          scale(entity.LossyScale()) {}
    // Scale comes before rotation, so that a stretched picture is stretched along its own axes and
    // not along the world's.
    engine::Vec2 ToWorld(engine::Vec2 local) const {
        return position + engine::Rotate({local.x * scale.x, local.y * scale.y}, rotation);
    }
    engine::Vec2 position;
    float rotation;
    engine::Vec2 scale;
};

// Points at a component of the scene without owning it, so a list of items is good only while the
// scene stays unchanged; Draw builds one and uses it up within the same call.
struct SceneRenderer::Item {
    int sortingOrder;
    std::variant<const engine::SpriteRenderer*, const engine::TilemapRenderer*,
                 const engine::TextRenderer*, const engine::ParticleSystem*>
        what;
};

// World to target pixels: x right, y down from the top-left corner.
struct SceneRenderer::View {
    engine::Vec2 origin;  // where world (0, 0) lands
    float pixelsPerUnit;
    SDL_FPoint ToPixels(engine::Vec2 world) const {
        // The minus sign turns the world's upward y into the target's downward y: with the origin
        // at pixel 70 and 50 pixels per unit, world y 1 lands at 20.
        return {origin.x + world.x * pixelsPerUnit, origin.y - world.y * pixelsPerUnit};
    }
};

SceneRenderer::SceneRenderer(SDL_Renderer& renderer, const engine::PictureRegistry& pictures,
                             const TextTextures::Fonts& fonts)
    : renderer_(renderer),
      pictures_(pictures),
      textures_(renderer, pictures),
      texts_(renderer, fonts),
      ui_(renderer, pictures, textures_, texts_) {
    SDL_RendererInfo info;
    // If SDL cannot describe the renderer, it is taken not to be the software one and quads are
    // never tilted.
    software_ =
        SDL_GetRendererInfo(&renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SceneRenderer::Collect(const engine::Entity& entity, std::vector<Item>& items,
                            const engine::Camera*& camera) const {
    // Entities on their way out are gone by the time anyone sees the frame.
    if (!entity.ActiveSelf() || entity.IsMarkedForDestruction())
        return;
    // An entity's own components are listed before its children's. This order matters beyond the
    // walk: it decides which of several items with equal sorting order lies on top, and which
    // camera is used.
    for (const auto& component : entity.Components()) {
        if (!component->Enabled() || component->IsMarkedForDestruction())
            continue;
        const engine::Component* c = component.get();
        if (auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(c)) {
            items.push_back({sprite->SortingOrder(), sprite});
        } else if (auto* tiles = dynamic_cast<const engine::TilemapRenderer*>(c)) {
            // DrawTilemap takes the cells from the Tilemap on the same entity, so a renderer
            // without one has nothing to show.
            if (entity.GetComponent<engine::Tilemap>())
                items.push_back({tiles->sortingOrder, tiles});
        } else if (auto* text = dynamic_cast<const engine::TextRenderer*>(c)) {
            items.push_back({text->sortingOrder, text});
        } else if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(c);
                   particles && particles->trailLength > 0) {
            // Collected before the particles (its children): with their sorting order, the
            // trails lie under them.
            items.push_back({particles->sortingOrder, particles});
        } else if (auto* cam = dynamic_cast<const engine::Camera*>(c); cam && !camera) {
            // The first enabled camera met in the walk wins; later ones are passed over.
            camera = cam;
        }
    }
    // Reached only when the entity itself passed the test at the top, so an inactive entity hides
    // its whole subtree.
    for (const auto& child : entity.Children())
        Collect(*child, items, camera);
}

void SceneRenderer::Draw(const engine::Scene& scene, int width, int height) {
    // Has to come before the first texture lookup of the frame, so that no pointer handed out
    // below belongs to a picture that was replaced.
    textures_.Refresh();
    std::vector<Item> items;
    const engine::Camera* camera = nullptr;
    for (const auto& root : scene.Roots())
        Collect(*root, items, camera);

    const engine::Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    // The interface lies over the world, laid out on the screen the input state describes
    // (its safe area) at the size drawn.
    const engine::UiScreen uiScreen{screen, scene.GetEngine().Input().safeArea};
    // Without a usable camera or target there is no scale to draw the world with, and the division
    // for the View below needs UnitsPerPixel above 0. The interface does not depend on the camera
    // and is still drawn; EndFrame is called on this path as on the other.
    if (!camera || camera->UnitsPerPixel(screen) <= 0 || width <= 0 || height <= 0) {
        Clear(renderer_, camera ? camera->backgroundColor : kNoCameraBackground);
        ui_.Draw(scene, uiScreen);
        texts_.EndFrame();
        return;
    }
    Clear(renderer_, camera->backgroundColor);
    const engine::Vec2 origin = camera->WorldToScreen({0, 0}, screen);
    // WorldToScreen counts y from the bottom, the View from the top: on a screen 100 high, a world
    // origin 30 above the bottom edge is at 70. With 0.02 units per pixel, a unit is 50 pixels.
    const View view{{origin.x, screen.y - origin.y}, 1 / camera->UnitsPerPixel(screen)};

    // The sort must be stable: items with equal sorting order keep the order of the walk, so
    // children lie over their parents and trails stay under their particles.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.sortingOrder < b.sortingOrder; });
    for (const Item& item : items) {
        std::visit(
            [&](const auto* what) {
                using T = std::remove_cvref_t<decltype(*what)>;
                if constexpr (std::is_same_v<T, engine::SpriteRenderer>) {
                    DrawSprite(*what, view);
                } else if constexpr (std::is_same_v<T, engine::TilemapRenderer>) {
                    DrawTilemap(*what, view);
                } else if constexpr (std::is_same_v<T, engine::ParticleSystem>) {
                    DrawTrails(*what, view);
                } else {
                    DrawText(*what, view);
                }
            },
            item.what);
    }
    // Comes after the sorted items, so no sorting order in the world can lift something above the
    // interface.
    ui_.Draw(scene, uiScreen);
    texts_.EndFrame();
}

// Draws the waiting quads in one call and leaves the buffers empty for the next batch. With
// nothing waiting, SDL is not called, so callers need not check whether they added a quad.
void SceneRenderer::Submit(SDL_Texture* texture) {
    if (!indices_.empty()) {
        if (SDL_RenderGeometry(&renderer_, texture, vertices_.data(),
                               static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size())) != 0) {
            ThrowSdlError("cannot draw");
        }
    }
    vertices_.clear();
    indices_.clear();
}

float SceneRenderer::Minification(const engine::Image& image, engine::Vec2 worldSize,
                                  const View& view) {
    // The axis drawn smallest decides, so a stretched bar still gets crisp ends.
    const float x = static_cast<float>(image.width) / std::abs(worldSize.x * view.pixelsPerUnit);
    // The absolute value lets mirrored entities, whose scale is negative, count by their size. A
    // picture of 64 x 64 drawn at 32 x 8 pixels gives 2 and 8, so 8 is returned. A size of zero
    // gives infinity, which PictureTextures::Pick limits to the smallest level.
    const float y = static_cast<float>(image.height) / std::abs(worldSize.y * view.pixelsPerUnit);
    return std::max(x, y);
}

// Appends one rectangle, given by two opposite corners in the entity's frame. Nothing is drawn
// until Submit, so many quads with the same texture can go out together.
void SceneRenderer::AddQuad(const Placement& placement, engine::Vec2 low, engine::Vec2 high,
                            engine::Color color, const View& view) {
    const int first = static_cast<int>(vertices_.size());
    const SDL_Color tint = ToSdl(color);
    const engine::Vec2 corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};  // image rows run downwards
    SDL_FPoint at[4];
    for (int i = 0; i < 4; ++i)
        at[i] = view.ToPixels(placement.ToWorld(corners[i]));
    if (software_ && NeedsTilt(at)) {
        // Tilting the quad by a hundredth of a degree (a fiftieth of a pixel on a whole
        // screen) keeps it off the software renderer's upright shortcut.
        Placement tilted = placement;
        tilted.rotation += 0.01f;
        for (int i = 0; i < 4; ++i)
            at[i] = view.ToPixels(tilted.ToWorld(corners[i]));
    }
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({at[i], tint, uv[i]});
    // Two triangles that share the diagonal from low to high. The indices count from `first`, as
    // earlier quads of the batch already fill the front of the buffer.
    for (int i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(first + i);
}

void SceneRenderer::DrawSprite(const engine::SpriteRenderer& sprite, const View& view) {
    const engine::Color color = sprite.GetColor();
    if (color.a <= 0 || sprite.Picture().empty())
        return;
    // The image is needed only for its size. When it is missing, the texture lookup below is still
    // made, as that is what logs the warning for an unknown name.
    const engine::Image* image = pictures_.Find(sprite.Picture());
    const Placement placement(sprite.GetEntity());
    const engine::Vec2 size = sprite.Size();
    const float minification =
        image ? Minification(*image, {size.x * placement.scale.x, size.y * placement.scale.y}, view)
              : 1.0f;
    SDL_Texture* texture = textures_.Find(sprite.Picture(), minification);
    if (!texture)
        return;
    const engine::Vec2 pivot = sprite.Pivot();
    // The pivot is the fraction of the sprite that lies left of and below the entity's position:
    // size 2 x 4 with pivot (0.5, 0) reaches from (-1, 0) to (1, 4).
    const engine::Vec2 low{-pivot.x * size.x, -pivot.y * size.y};
    const engine::Vec2 high{(1 - pivot.x) * size.x, (1 - pivot.y) * size.y};

    const engine::Material* material = sprite.GetMaterial().get();
    if (material && material->shader == "dissolve") {
        const float amount = material->GetFloat("_Amount", 0);
        // The amount is rounded to the nearest step: 0.04 becomes 0 and draws the whole sprite,
        // 0.34 becomes 3, and 0.96 becomes 10, which draws nothing. Both ends are dealt with here
        // because FindDissolved throws for them.
        const int step = static_cast<int>(
            std::lround(std::clamp(amount, 0.0f, 1.0f) * PictureTextures::kDissolveSteps));
        if (step >= PictureTextures::kDissolveSteps)
            return;
        if (step > 0) {
            const PictureTextures::Dissolved dissolved =
                textures_.FindDissolved(sprite.Picture(), step, minification);
            AddQuad(placement, low, high, color, view);
            Submit(dissolved.remaining);
            // The burning rim glows brighter than the sprite's own colour.
            const engine::Color rim = Lerp(color, engine::Color::White(), 0.6f);
            // The same quad has to be added again, since Submit emptied the buffers. The rim keeps
            // the sprite's own alpha, so it fades together with the sprite.
            AddQuad(placement, low, high, {rim.r, rim.g, rim.b, color.a}, view);
            Submit(dissolved.edge);
            return;
        }
    }
    AddQuad(placement, low, high, color, view);
    Submit(texture);
}

void SceneRenderer::DrawTilemap(const engine::TilemapRenderer& renderer, const View& view) {
    const auto* tilemap = renderer.GetEntity().GetComponent<engine::Tilemap>();
    if (!tilemap || tilemap->TileCount() == 0 || renderer.picture.empty())
        return;
    if (!renderer.joinNeighbours) {
        DrawTiles(renderer, *tilemap, renderer.picture, tilemap->PaintedCells(), view);
        return;
    }
    // Cells that join up with their neighbours draw one of several pictures: each picture's
    // cells go out in one batch.
    std::map<std::string, std::vector<engine::Cell>> byPicture;
    // The mask of a cell's neighbours chooses its picture, so cells with different masks can still
    // share a batch when PictureFor gives them the same name.
    for (const engine::Cell cell : tilemap->PaintedCells())
        byPicture[renderer.PictureFor(tilemap->NeighbourMask(cell))].push_back(cell);
    for (const auto& [picture, cells] : byPicture)
        DrawTiles(renderer, *tilemap, picture, cells, view);
}

void SceneRenderer::DrawTiles(const engine::TilemapRenderer& renderer,
                              const engine::Tilemap& tilemap, const std::string& picture,
                              const std::vector<engine::Cell>& cells, const View& view) {
    const engine::Image* image = pictures_.Find(picture);
    const Placement placement(renderer.GetEntity());
    // A tile is drawn at its picture's own size, centred on the cell's anchor point.
    const engine::Vec2 half =
        image ? engine::Vec2{static_cast<float>(image->width) / image->pixelsPerUnit * 0.5f,
                             static_cast<float>(image->height) / image->pixelsPerUnit * 0.5f}
              : engine::Vec2{};
    SDL_Texture* texture = textures_.Find(
        picture,
        image ? Minification(*image,
                             {half.x * 2 * placement.scale.x, half.y * 2 * placement.scale.y}, view)
              : 1.0f);
    // Returning is fine at this point because no quad has been added yet.
    if (!texture)
        return;
    const engine::Vec2 cellSize = tilemap.CellSize();
    const engine::Vec2 anchor = tilemap.TileAnchor();
    const engine::Color tint = tilemap.Tint();
    auto addCell = [&](engine::Cell cell) {
        const engine::Color color = Multiply(tilemap.TileColor(cell), tint);
        if (color.a <= 0)
            return;
        const engine::Vec2 centre{(static_cast<float>(cell.x) + anchor.x) * cellSize.x,
                                  (static_cast<float>(cell.y) + anchor.y) * cellSize.y};
        // Only the centre depends on the cell size. A picture larger than its cell reaches over
        // the neighbours, and a smaller one leaves a gap.
        AddQuad(placement, centre - half, centre + half, color, view);
    };

    // A pattern over the layer: each place within the pattern's period has its own
    // composed tile, so the cells are drawn in groups, one texture each.
    const std::string pattern =
        renderer.material ? renderer.material->GetTexture(engine::kPatternTexture) : "";
    // A pattern the registry does not know leaves the layer drawn with its plain tiles.
    const engine::Image* patternImage = pattern.empty() ? nullptr : pictures_.Find(pattern);
    if (image && patternImage) {
        const PatternPeriod period = Period(*image, *patternImage);
        const float minification = Minification(
            *image, {half.x * 2 * placement.scale.x, half.y * 2 * placement.scale.y}, view);
        // Like the wrapping in FindPatterned: with a period of 3, cell -1 belongs to group 2, so
        // the pattern runs on across zero.
        auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
        for (int r = 0; r < period.rows; ++r) {
            for (int c = 0; c < period.columns; ++c) {
                // The whole list is gone through once for each place in the period, so the work
                // grows with columns * rows * cells. A cell matches exactly one place and is drawn
                // once.
                for (const engine::Cell cell : cells) {
                    if (wrap(cell.x, period.columns) == c && wrap(cell.y, period.rows) == r)
                        addCell(cell);
                }
                SDL_Texture* patterned =
                    textures_.FindPatterned(picture, pattern, c, r, minification);
                Submit(patterned ? patterned : texture);
            }
        }
        return;
    }
    for (const engine::Cell cell : cells)
        addCell(cell);
    Submit(texture);
}

void SceneRenderer::DrawTrails(const engine::ParticleSystem& particles, const View& view) {
    const std::vector<engine::ParticleSystem::TrailPoint> points = particles.TrailPoints();
    if (points.empty() || particles.picture.empty())
        return;
    const engine::Image* image = pictures_.Find(particles.picture);
    const Placement placement(particles.GetEntity());
    // One level serves all points, as they share a batch. It is chosen by the size at the start,
    // whatever size the single points have.
    const float size = particles.sizeStart * std::max(placement.scale.x, placement.scale.y);
    SDL_Texture* texture =
        textures_.Find(particles.picture, image ? Minification(*image, {size, size}, view) : 1.0f);
    if (!texture)
        return;
    for (const auto& point : points) {
        if (point.color.a <= 0)
            continue;
        const engine::Vec2 half{point.size * 0.5f, point.size * 0.5f};
        // The points lie in the particle system's own frame; AddQuad applies the entity's
        // placement to them.
        AddQuad(placement, point.position - half, point.position + half, point.color, view);
    }
    Submit(texture);
}

void SceneRenderer::DrawText(const engine::TextRenderer& text, const View& view) {
    if (text.text.empty() || text.color.a <= 0 || text.height <= 0)
        return;
    const Placement placement(text.GetEntity());
    const float scale = std::max(std::abs(placement.scale.x), std::abs(placement.scale.y));
    // Text is rendered at the height it has on the screen, with the larger scale deciding when the
    // two differ: height 0.5, scale 2 and 50 pixels per unit ask for 50 pixels.
    const int pixelHeight = static_cast<int>(std::lround(text.height * scale * view.pixelsPerUnit));
    const TextTextures::Text rendered = texts_.Find(text.text, pixelHeight, text.bold);
    if (!rendered.texture)
        return;
    // The texture's pixels in the entity's frame, so that each line is `height` high.
    const float unitsPerPixel = text.height / rendered.lineHeight;
    const float width = static_cast<float>(rendered.width) * unitsPerPixel;
    const float height = static_cast<float>(rendered.height) * unitsPerPixel;
    float left = -width * 0.5f;
    if (text.alignment == engine::TextAlignment::Left)
        left = 0;
    else if (text.alignment == engine::TextAlignment::Right)
        left = -width;
    // The alignment moves the block only sideways: left-aligned text begins at the entity's
    // position and right-aligned text ends there. Upwards and downwards the whole block, with all
    // its lines, is centred on it.
    AddQuad(placement, {left, -height * 0.5f}, {left + width, height * 0.5f}, text.color, view);
    Submit(rendered.texture);
}

}  // namespace platform
