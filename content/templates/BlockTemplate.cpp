#include "content/templates/BlockTemplate.h"

#include <fmt/format.h>

#include "core/Block.h"
#include "core/BlockCollisionWarning.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "input/CrossPlatformTouch.h"
#include "input/DragConstrainer.h"
#include "input/DragTouchListener.h"
#include "input/DraggableBlock.h"
#include "input/DraggableBlockArrow.h"
#include "input/DraggableBlockDragArrow.h"
#include "input/DraggableBlockLimitedCount.h"
#include "input/SpriteOverlapChecker.h"

namespace glissade {

namespace {

constexpr float kBlockSize = 0.9f;
constexpr float kBlockMass = 0.1f;
constexpr int kGlowOrder = 19;
constexpr int kBodyOrder = 20;
constexpr int kDecalOrder = 21;
constexpr int kPlateOrder = 22;
constexpr int kDigitOrder = 23;
constexpr int kDragArrowOrder = 40;

void AddDragging(engine::Entity& root, Block& block, engine::SpriteRenderer& body,
                 const LevelBlockSpec& spec, const GameAssets& assets,
                 engine::Handle<CrossPlatformTouch> touch) {
    engine::Scene& scene = root.GetScene();
    auto& checker = root.AddComponent<SpriteOverlapChecker>();
    checker.sprite = engine::HandleTo(&body);
    auto& listener = root.AddComponent<DragTouchListener>();
    listener.crossPlatformTouch = touch;
    listener.overlapChecker = engine::HandleTo<OverlapChecker>(&checker);
    auto& constrainer = root.AddComponent<DragConstrainer>();
    constrainer.allowUp = spec.allow.up;
    constrainer.allowRight = spec.allow.right;
    constrainer.allowDown = spec.allow.down;
    constrainer.allowLeft = spec.allow.left;
    constrainer.allowUpRight = spec.allow.upRight;
    constrainer.allowDownRight = spec.allow.downRight;
    constrainer.allowDownLeft = spec.allow.downLeft;
    constrainer.allowUpLeft = spec.allow.upLeft;
    auto& draggable = root.AddComponent<DraggableBlock>();
    draggable.interactionSettings = assets.interactionSettings;
    draggable.dragTouchListener = engine::HandleTo(&listener);
    draggable.dragConstrainer = engine::HandleTo(&constrainer);
    draggable.dragArrowTemplate = DragArrowTemplate();

    // Decals in the arrow order, each named after its direction.
    const auto flags = constrainer.GetAllowedAngleList();
    std::size_t i = 0;
    for (const auto& [angle, name] : DraggableBlock::BlockArrowSuffixes()) {
        const bool allowed = flags[i++];
        if (!allowed)
            continue;
        engine::Entity& decal = scene.CreateEntity(DraggableBlock::BlockArrowPrefix + name, &root);
        decal.AddComponent<engine::SpriteRenderer>("block-arrow-" + name, engine::Color::White(),
                                                   kDecalOrder,
                                                   engine::Vec2{kBlockSize, kBlockSize});
        decal.AddComponent<DraggableBlockArrow>();
    }

    if (spec.count > 0) {
        engine::Entity& plate = scene.CreateEntity("Count Plate", &root);
        auto& plateSprite = plate.AddComponent<engine::SpriteRenderer>(
            "count-plate", engine::Color::White(), kPlateOrder, engine::Vec2{0.44f, 0.44f});
        engine::Entity& digit = scene.CreateEntity("Count Digit", &plate);
        auto& digitSprite = digit.AddComponent<engine::SpriteRenderer>(
            fmt::format("digit-{}", spec.count), engine::Color::White(), kDigitOrder,
            engine::Vec2{0.3f, 0.3f});
        auto& limited = root.AddComponent<DraggableBlockLimitedCount>();
        limited.Count = spec.count;
        for (int n = 0; n <= 9; ++n)
            limited.CountSprites.push_back(fmt::format("digit-{}", n));
        limited.plateSprite = engine::HandleTo(&plateSprite);
        limited.digitSprite = engine::HandleTo(&digitSprite);
    }
    (void)block;
}

}  // namespace

engine::Template BlockTemplate(const GameAssets& assets, const ColorScheme& scheme,
                               const LevelBlockSpec& spec,
                               engine::Handle<CrossPlatformTouch> touch) {
    return [assets, blockColor = scheme.block, spec, touch](engine::Entity& root) {
        engine::Scene& scene = root.GetScene();
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.SetType(engine::BodyType::Static);
        body.SetMass(kBlockMass);
        body.SetLinearDamping(0);
        body.SetFreezeRotation(true);
        root.AddComponent<engine::BoxCollider>(engine::Vec2{kBlockSize, kBlockSize});

        engine::Entity& glow = scene.CreateEntity("Glow", &root);
        glow.SetLocalPosition({0.1f, -0.1f, 0});
        auto& glowSprite = glow.AddComponent<engine::SpriteRenderer>(
            "block-glow", engine::Color::Clear(), kGlowOrder, engine::Vec2{1.5f, 1.5f});

        engine::Entity& bodyEntity = scene.CreateEntity("Block Body", &root);
        auto& bodySprite = bodyEntity.AddComponent<engine::SpriteRenderer>(
            "block", blockColor, kBodyOrder, engine::Vec2{kBlockSize, kBlockSize});

        engine::Entity& warning = scene.CreateEntity("Collision Warning", &root);
        warning.SetActive(false);
        auto& warningArea =
            warning.AddComponent<engine::BoxCollider>(engine::Vec2{kBlockSize, kBlockSize}, true);
        auto& warner = warning.AddComponent<BlockCollisionWarning>();

        auto& block = root.AddComponent<Block>();
        block.interactionSettings = assets.interactionSettings;
        block.blockBody = engine::HandleTo(&bodySprite);
        block.Glow = engine::HandleTo(&glowSprite);
        block.collisionWarning = engine::HandleTo(&warningArea);
        warner.Block = engine::HandleTo(&block);

        if (spec.kind == "draggable")
            AddDragging(root, block, bodySprite, spec, assets, touch);
    };
}

engine::Template DragArrowTemplate() {
    return [](engine::Entity& root) {
        engine::Scene& scene = root.GetScene();
        engine::Entity& ball = scene.CreateEntity("Ball", &root);
        ball.AddComponent<engine::SpriteRenderer>("drag-arrow-ball", engine::Color::White(),
                                                  kDragArrowOrder, engine::Vec2{0.3f, 0.3f});
        engine::Entity& tail = scene.CreateEntity("Tail", &root);
        auto& tailSprite = tail.AddComponent<engine::SpriteRenderer>(
            "drag-arrow-tail", engine::Color::White(), kDragArrowOrder - 1, engine::Vec2{1, 0.14f});
        tailSprite.SetPivot({0, 0.5f});
        engine::Entity& head = scene.CreateEntity("Head", &root);
        auto& headSprite = head.AddComponent<engine::SpriteRenderer>(
            "drag-arrow-head", engine::Color::White(), kDragArrowOrder + 1,
            engine::Vec2{0.36f, 0.36f});
        headSprite.SetPivot({0, 0.5f});
        root.AddComponent<DraggableBlockDragArrow>();
    };
}

}  // namespace glissade
