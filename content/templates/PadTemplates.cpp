#include "content/templates/PadTemplates.h"

#include <string>

#include "content/pictures/PadPictures.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "gadgets/FloorSwitch.h"
#include "gadgets/PadBadge.h"
#include "theme/ParticleSystemColorSetter.h"

namespace glissade {

namespace {

constexpr int kReliefOrder = 1;       // over the floor, under the walls
constexpr int kCircuitGlowOrder = 1;  // over the floor, under the wires
constexpr int kCircuitOrder = 2;      // over the wall relief, under the pads
constexpr int kBackingOrder = 4;
// Over a resting block and its decals, under the drag arrow.
constexpr int kBadgeOrder = 26;
constexpr int kBadgeSymbolOrder = 27;
constexpr int kSparkOrder = 30;
// The badge sits on a resting block's lower right corner, clear of its arrows.
constexpr engine::Vec2 kBadgeOffset{0.4f, -0.4f};
constexpr float kBadgeSize = 0.32f;
constexpr float kBadgeSymbolSize = 0.31f;

}  // namespace

void AddTriggerArea(engine::Entity& root, float size) {
    root.AddComponent<engine::BoxCollider>(engine::Vec2{size, size}, true);
}

void AddPadBacking(engine::Entity& root, const ColorScheme& scheme) {
    engine::Entity& backing = root.GetScene().CreateEntity("Backing", &root);
    backing.AddComponent<engine::SpriteRenderer>(kPadBackingPicture, scheme.floor, kBackingOrder,
                                                 engine::Vec2{1, 1});
}

void AddPadBadge(engine::Entity& root, const std::string& symbol, engine::Color symbolColor,
                 const ColorScheme& scheme) {
    engine::Entity& badge = root.GetScene().CreateEntity("Badge", &root);
    badge.SetLocalPosition({kBadgeOffset.x, kBadgeOffset.y, 0});
    // The disc in the floor's colour, so the symbol on it looks as the pad does on the floor.
    badge.AddComponent<engine::SpriteRenderer>(kPadBadgePicture, scheme.floor, kBadgeOrder,
                                               engine::Vec2{kBadgeSize, kBadgeSize});
    engine::Entity& mark = root.GetScene().CreateEntity("Badge Symbol", &badge);
    auto& sprite = mark.AddComponent<engine::SpriteRenderer>(
        symbol, symbolColor, kBadgeSymbolOrder, engine::Vec2{kBadgeSymbolSize, kBadgeSymbolSize});
    badge.SetActive(false);  // until a block rests on the pad
    auto& component = root.AddComponent<PadBadge>();
    component.badge = engine::HandleTo(&badge);
    component.symbol = engine::HandleTo(&sprite);
}

engine::Template CircuitTemplate(std::vector<engine::Cell> cells, const ColorScheme& scheme) {
    return [cells = std::move(cells), off = scheme.switchOff](engine::Entity& root) {
        auto& tilemap = root.AddComponent<engine::Tilemap>();
        for (const engine::Cell cell : cells) {
            tilemap.SetTile(cell, true);
            tilemap.SetTileColor(cell, off);
        }
        // Each wired square draws the trace that joins it to its wired neighbours.
        auto& renderer = root.AddComponent<engine::TilemapRenderer>(kWirePicture, kCircuitOrder);
        renderer.joinNeighbours = true;
        // Under the wires, their glow while live; the switches light it up.
        engine::Entity& glow = root.GetScene().CreateEntity(FloorSwitch::kGlowChild, &root);
        auto& halo = glow.AddComponent<engine::Tilemap>();
        for (const engine::Cell cell : cells) {
            halo.SetTile(cell, true);
            halo.SetTileColor(cell, {0, 0, 0, 0});
        }
        glow.AddComponent<engine::TilemapRenderer>(kWireGlowPicture, kCircuitGlowOrder)
            .joinNeighbours = true;
    };
}

engine::Template WallReliefTemplate(std::vector<engine::Cell> cells, const ColorScheme& scheme) {
    return [cells = std::move(cells), tint = scheme.wall](engine::Entity& root) {
        auto& tilemap = root.AddComponent<engine::Tilemap>();
        for (const engine::Cell cell : cells)
            tilemap.SetTile(cell, true);
        tilemap.SetTint(tint);
        // The relief's top lines up with its wall square's top; the rest hangs below.
        constexpr float kHeight = 1 + kWallReliefDepth;
        tilemap.SetTileAnchor({0.5f, 1 - kHeight / 2});
        root.AddComponent<engine::TilemapRenderer>(kWallReliefPicture, kReliefOrder);
    };
}

namespace {

// A short bright glow where a burst begins: one large soft spark that swells and fades in
// a few frames, drawn over the sparks.
void AddFlash(engine::Entity& root, engine::Color colour, float size, int frames) {
    engine::Entity& flash = root.GetScene().CreateEntity("Flash", &root);
    auto& glow = flash.AddComponent<engine::ParticleSystem>();
    glow.picture = "spark";
    glow.sortingOrder = kSparkOrder + 1;
    glow.count = 1;
    glow.lifetimeMin = frames;
    glow.lifetimeMax = frames;
    glow.speedMin = 0;
    glow.speedMax = 0;
    glow.sizeStart = size;
    glow.sizeEnd = size * 2;
    glow.startColorMin = colour;
    glow.startColorMax = colour;
}

}  // namespace

// A zapped block goes in a burst a player notices on a small screen: a quick hot
// flash and a ring of large sparks that streak out with trails, all over in under half a
// second. The sparks and trails take the scheme's highlight-to-block range at creation.
engine::Template ZapEffectTemplate(const ColorScheme& scheme) {
    const engine::Color flash = engine::Lerp(scheme.UIHighlight, engine::Color::White(), 0.2f);
    return [flash](engine::Entity& root) {
        auto& sparks = root.AddComponent<engine::ParticleSystem>();
        sparks.picture = "spark";
        sparks.sortingOrder = kSparkOrder;
        sparks.count = 44;
        sparks.lifetimeMin = 14;
        sparks.lifetimeMax = 26;
        sparks.speedMin = 0.06f;
        sparks.speedMax = 0.17f;
        sparks.slowdown = 0.87f;
        sparks.sizeStart = 0.34f;
        sparks.sizeEnd = 0.08f;
        sparks.trailLength = 5;
        sparks.trailSpacing = 1;
        root.AddComponent<ParticleSystemColorSetter>();
        AddFlash(root, flash, 0.9f, 9);
    };
}

// On every target when the level is solved: a slower, fuller burst with long trails.
engine::Template EndOfLevelEffectTemplate(const ColorScheme& scheme) {
    const engine::Color flash = engine::Lerp(scheme.UIHighlight, engine::Color::White(), 0.3f);
    return [flash](engine::Entity& root) {
        auto& burst = root.AddComponent<engine::ParticleSystem>();
        burst.picture = "spark";
        burst.sortingOrder = kSparkOrder;
        burst.count = 44;
        burst.lifetimeMin = 30;
        burst.lifetimeMax = 60;
        burst.speedMin = 0.03f;
        burst.speedMax = 0.12f;
        burst.slowdown = 0.94f;
        burst.sizeStart = 0.3f;
        burst.sizeEnd = 0.05f;
        burst.trailLength = 6;
        burst.trailSpacing = 2;
        root.AddComponent<ParticleSystemColorSetter>();
        AddFlash(root, flash, 0.8f, 12);
    };
}

}  // namespace glissade
