#include "content/templates/PadTemplates.h"

#include <cstdlib>
#include <string>

#include "content/pictures/PadPictures.h"

#include "engine/physics/Collider.h"
#include "engine/render/LoopingAnimation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "gadgets/BlockStopper.h"
#include "gadgets/BlockZapper.h"
#include "gadgets/FloorCloner.h"
#include "gadgets/FloorRotate.h"
#include "gadgets/FloorStop.h"
#include "gadgets/FloorSwitch.h"
#include "gadgets/FloorVortex.h"
#include "gadgets/PadBadge.h"
#include "theme/ParticleSystemColorSetter.h"

namespace glissade {

namespace {

constexpr int kReliefOrder = 1;       // over the floor, under the walls
constexpr int kCircuitGlowOrder = 1;  // over the floor, under the wires
constexpr int kCircuitOrder = 2;      // over the wall relief, under the pads
constexpr int kBackingOrder = 4;
constexpr int kPadOrder = 5;
// Over a resting block and its decals, under the drag arrow.
constexpr int kBadgeOrder = 26;
constexpr int kBadgeSymbolOrder = 27;
constexpr int kSparkOrder = 30;
constexpr float kArrowSpin = 1.5f;   // degrees per frame tick
constexpr float kVortexSpin = 3.0f;  // degrees per frame tick
// The badge sits on a resting block's lower right corner, clear of its arrows.
constexpr engine::Vec2 kBadgeOffset{0.4f, -0.4f};
constexpr float kBadgeSize = 0.32f;
constexpr float kBadgeSymbolSize = 0.31f;
// The amount under a rotation pad's arrow: digits this high, this far apart.
constexpr float kAmountDigitHeight = 0.17f;
constexpr float kAmountDigitAdvance = 0.09f;

void AddTriggerArea(engine::Entity& root, float size = 1) {
    root.AddComponent<engine::BoxCollider>(engine::Vec2{size, size}, true);
}

// The amount of a turn written out small in the middle of the pad, in the arrow's colour
// (FloorRotate colours it).
void AddAmount(engine::Entity& root, int degrees) {
    engine::Entity& amount = root.GetScene().CreateEntity(FloorRotate::kAmountChild, &root);
    const std::string digits = std::to_string(std::abs(degrees));
    const float width = kAmountDigitAdvance * static_cast<float>(digits.size() - 1);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        engine::Entity& digit = root.GetScene().CreateEntity("Digit", &amount);
        digit.SetLocalPosition({-width / 2 + kAmountDigitAdvance * static_cast<float>(i), 0, 0});
        digit.AddComponent<engine::SpriteRenderer>(
            std::string("digit-") + digits[i], engine::Color::White(), kPadOrder + 2,
            engine::Vec2{kAmountDigitHeight * 2 / 3, kAmountDigitHeight});
    }
}

// A zapper stings only inside its hazard border. A block that only bumps into a corner beside one
// (a diagonal flick that cannot go) comes to rest with its edge against the zapper's
// square, exactly touching it; a trigger the size of the whole square would catch that
// at a slow start and miss it at speed.
constexpr float kZapperSize = 0.85f;

}  // namespace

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

engine::Template StopTemplate(const ColorScheme& scheme) {
    return [scheme](engine::Entity& root) {
        root.AddComponent<engine::SpriteRenderer>(kStopPicture, engine::Color::White(), kPadOrder,
                                                  engine::Vec2{0.9f, 0.9f});
        AddTriggerArea(root);
        AddPadBadge(root, kStopPicture, scheme.stop, scheme);
        root.AddComponent<BlockStopper>();
        root.AddComponent<FloorStop>();
    };
}

engine::Template ZapperTemplate(const ColorScheme& scheme) {
    return [effect = ZapEffectTemplate(scheme)](engine::Entity& root) {
        // The plate reaches nearly to the square's edge: its hazard border warns off
        // from every side.
        root.AddComponent<engine::SpriteRenderer>(kZapperPicture, engine::Color::White(), kPadOrder,
                                                  engine::Vec2{1, 1});
        AddTriggerArea(root, kZapperSize);
        root.AddComponent<BlockZapper>().destructionEffect = effect;
    };
}

engine::Template RotateTemplate(const LevelPadEntry& entry, const ColorScheme& scheme) {
    return [amount = entry.rotateAmount, stopping = entry.stopping, scheme](engine::Entity& root) {
        engine::Scene& scene = root.GetScene();
        const std::string picture = RotatePictureName(amount);
        // The arrows come first: they are the pad's visual, which takes its colour.
        engine::Entity& arrows = scene.CreateEntity("Arrows", &root);
        arrows.AddComponent<engine::SpriteRenderer>(picture, engine::Color::White(), kPadOrder + 1,
                                                    engine::Vec2{0.95f, 0.95f});
        auto& spin = arrows.AddComponent<engine::LoopingAnimation>();
        spin.degreesPerFrame = amount > 0 ? kArrowSpin : amount < 0 ? -kArrowSpin : 0;
        AddAmount(root, amount);
        AddPadBacking(root, scheme);
        if (stopping) {
            // The stopping kind stands on a stop sign: it catches blocks like one.
            engine::Entity& stopRing = scene.CreateEntity("Stop Ring", &root);
            engine::Color faint = scheme.stop;
            faint.a *= 0.8f;
            stopRing.AddComponent<engine::SpriteRenderer>(kStopRingPicture, faint, kPadOrder,
                                                          engine::Vec2{0.96f, 0.96f});
            root.AddComponent<BlockStopper>();
        } else {
            // The kind that lets blocks slide on wears an open ring of arrows that turns
            // with its arrow and takes its colour (FloorRotate colours it).
            engine::Entity& ring = scene.CreateEntity(FloorRotate::kPassRingChild, &arrows);
            ring.AddComponent<engine::SpriteRenderer>(
                PassRingPictureName(amount), engine::Color::White(), kPadOrder, engine::Vec2{1, 1});
        }
        AddTriggerArea(root);
        AddPadBadge(root, picture, engine::Color::White(), scheme);
        auto& pad = root.AddComponent<FloorRotate>();
        pad.rotateAmount = static_cast<float>(amount);
        for (int step = 0; step < FloorRotate::kAnimationSteps; ++step)
            pad.RotateBlockAnimation.push_back("block-turn-" + std::to_string(step));
        pad.padAnimation = engine::HandleTo(&spin);
    };
}

engine::Template SwitchTemplate(const ColorScheme& scheme) {
    return [scheme](engine::Entity& root) {
        // The plate reaches past a resting block's edge, so its rim shows round the block.
        root.AddComponent<engine::SpriteRenderer>(kSwitchReleasedPicture, engine::Color::White(),
                                                  kPadOrder, engine::Vec2{1, 1});
        AddTriggerArea(root);
        AddPadBadge(root, kSwitchReleasedPicture, scheme.switchOff, scheme);
        auto& floorSwitch = root.AddComponent<FloorSwitch>();
        floorSwitch.releasedPicture = kSwitchReleasedPicture;
        floorSwitch.pressedPicture = kSwitchPressedPicture;
    };
}

engine::Template VortexTemplate(const ColorScheme& scheme) {
    return [scheme](engine::Entity& root) {
        engine::Scene& scene = root.GetScene();
        engine::Entity& swirl = scene.CreateEntity("Swirl", &root);
        swirl.AddComponent<engine::SpriteRenderer>(kVortexPicture, engine::Color::White(),
                                                   kPadOrder, engine::Vec2{0.95f, 0.95f});
        auto& spin = swirl.AddComponent<engine::LoopingAnimation>();
        spin.degreesPerFrame = kVortexSpin;
        spin.pulse = -0.06f;
        spin.pulseFrames = 90;
        AddPadBacking(root, scheme);
        AddTriggerArea(root);
        AddPadBadge(root, kVortexPicture, scheme.vortex, scheme);
        root.AddComponent<BlockStopper>();
        root.AddComponent<FloorVortex>().padAnimation = engine::HandleTo(&spin);
    };
}

engine::Template ClonerTemplate(const ColorScheme& scheme) {
    return [scheme](engine::Entity& root) {
        root.AddComponent<engine::SpriteRenderer>(kClonerPicture, engine::Color::White(), kPadOrder,
                                                  engine::Vec2{0.95f, 0.95f});
        engine::Entity& ghost = root.GetScene().CreateEntity(FloorCloner::kGhostChild, &root);
        ghost.AddComponent<engine::SpriteRenderer>(kClonerGhostPicture, engine::Color::White(),
                                                   kPadOrder + 1, engine::Vec2{0.95f, 0.95f});
        AddTriggerArea(root);
        AddPadBadge(root, kClonerGhostPicture, scheme.block, scheme);
        root.AddComponent<BlockStopper>();
        auto& cloner = root.AddComponent<FloorCloner>();
        auto dissolve = std::make_shared<engine::Material>();
        dissolve->shader = "dissolve";
        dissolve->SetFloat("_Amount", 0);
        cloner.DissolveMaterial = dissolve;
    };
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
