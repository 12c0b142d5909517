#include "content/templates/PadTemplates.h"

#include <string>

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

namespace glissade {

namespace {

constexpr int kCircuitOrder = 1;  // over the floor, under the walls and pads
constexpr int kPadOrder = 5;
constexpr int kSparkOrder = 30;
constexpr float kArrowSpin = 1.5f;   // degrees per frame tick
constexpr float kVortexSpin = 3.0f;  // degrees per frame tick

void AddTriggerArea(engine::Entity& root, float size = 1) {
    root.AddComponent<engine::BoxCollider>(engine::Vec2{size, size}, true);
}

// A zapper stings as far as it is drawn. A block that only bumps into a corner beside one
// (a diagonal flick that cannot go) comes to rest with its edge against the zapper's
// square, exactly touching it; a trigger the size of the whole square would catch that
// at a slow start and miss it at speed.
constexpr float kZapperSize = 0.85f;

}  // namespace

engine::Template StopTemplate() {
    return [](engine::Entity& root) {
        root.AddComponent<engine::SpriteRenderer>("stop", engine::Color::White(), kPadOrder,
                                                  engine::Vec2{0.9f, 0.9f});
        AddTriggerArea(root);
        root.AddComponent<BlockStopper>();
        root.AddComponent<FloorStop>();
    };
}

engine::Template ZapperTemplate(const ColorScheme& scheme) {
    return [effect = ZapEffectTemplate(scheme)](engine::Entity& root) {
        root.AddComponent<engine::SpriteRenderer>("zapper", engine::Color::White(), kPadOrder,
                                                  engine::Vec2{kZapperSize, kZapperSize});
        AddTriggerArea(root, kZapperSize);
        root.AddComponent<BlockZapper>().destructionEffect = effect;
    };
}

engine::Template RotateTemplate(const LevelPadEntry& entry, const ColorScheme& scheme) {
    return [amount = entry.rotateAmount, stopping = entry.stopping,
            ring = scheme.stop](engine::Entity& root) {
        engine::Scene& scene = root.GetScene();
        const bool anticlockwise = amount > 0;
        // The arrows come first: they are the pad's visual, which takes its colour.
        engine::Entity& arrows = scene.CreateEntity("Arrows", &root);
        arrows.AddComponent<engine::SpriteRenderer>(
            anticlockwise ? "rotate-anticlockwise" : "rotate-clockwise", engine::Color::White(),
            kPadOrder + 1, engine::Vec2{0.95f, 0.95f});
        auto& spin = arrows.AddComponent<engine::LoopingAnimation>();
        spin.degreesPerFrame = anticlockwise ? kArrowSpin : -kArrowSpin;
        if (stopping) {
            engine::Entity& stopRing = scene.CreateEntity("Stop Ring", &root);
            engine::Color faint = ring;
            faint.a *= 0.55f;
            stopRing.AddComponent<engine::SpriteRenderer>("stop", faint, kPadOrder,
                                                          engine::Vec2{0.9f, 0.9f});
            root.AddComponent<BlockStopper>();
        }
        AddTriggerArea(root);
        auto& pad = root.AddComponent<FloorRotate>();
        pad.rotateAmount = static_cast<float>(amount);
        for (int step = 0; step < FloorRotate::kAnimationSteps; ++step)
            pad.RotateBlockAnimation.push_back("block-turn-" + std::to_string(step));
        pad.padAnimation = engine::HandleTo(&spin);
    };
}

engine::Template SwitchTemplate() {
    return [](engine::Entity& root) {
        root.AddComponent<engine::SpriteRenderer>("switch", engine::Color::White(), kPadOrder,
                                                  engine::Vec2{0.9f, 0.9f});
        AddTriggerArea(root);
        root.AddComponent<FloorSwitch>();
    };
}

engine::Template VortexTemplate() {
    return [](engine::Entity& root) {
        engine::Scene& scene = root.GetScene();
        engine::Entity& swirl = scene.CreateEntity("Swirl", &root);
        swirl.AddComponent<engine::SpriteRenderer>("vortex", engine::Color::White(), kPadOrder,
                                                   engine::Vec2{0.95f, 0.95f});
        auto& spin = swirl.AddComponent<engine::LoopingAnimation>();
        spin.degreesPerFrame = kVortexSpin;
        spin.pulse = -0.06f;
        spin.pulseFrames = 90;
        AddTriggerArea(root);
        root.AddComponent<BlockStopper>();
        root.AddComponent<FloorVortex>().padAnimation = engine::HandleTo(&spin);
    };
}

engine::Template ClonerTemplate() {
    return [](engine::Entity& root) {
        root.AddComponent<engine::SpriteRenderer>("cloner", engine::Color::White(), kPadOrder,
                                                  engine::Vec2{0.95f, 0.95f});
        AddTriggerArea(root);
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
        root.AddComponent<engine::TilemapRenderer>("circuit", kCircuitOrder);
    };
}

engine::Template ZapEffectTemplate(const ColorScheme& scheme) {
    return [from = scheme.UIHighlight, to = scheme.block](engine::Entity& root) {
        auto& sparks = root.AddComponent<engine::ParticleSystem>();
        sparks.picture = "spark";
        sparks.sortingOrder = kSparkOrder;
        sparks.count = 28;
        sparks.startColorMin = from;
        sparks.startColorMax = to;
    };
}

engine::Template EndOfLevelEffectTemplate(const ColorScheme& scheme) {
    return [from = scheme.target, to = scheme.UIHighlight](engine::Entity& root) {
        auto& burst = root.AddComponent<engine::ParticleSystem>();
        burst.picture = "spark";
        burst.sortingOrder = kSparkOrder;
        burst.count = 40;
        burst.lifetimeMin = 30;
        burst.lifetimeMax = 60;
        burst.speedMin = 0.03f;
        burst.speedMax = 0.12f;
        burst.slowdown = 0.94f;
        burst.sizeStart = 0.3f;
        burst.sizeEnd = 0.05f;
        burst.startColorMin = from;
        burst.startColorMax = to;
    };
}

}  // namespace glissade
