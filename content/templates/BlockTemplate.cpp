#include "content/templates/BlockTemplate.h"

#include "core/Block.h"
#include "core/BlockCollisionWarning.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

namespace glissade {

namespace {

constexpr float kBlockSize = 0.9f;
constexpr float kBlockMass = 0.1f;
constexpr int kGlowOrder = 19;
constexpr int kBodyOrder = 20;

}  // namespace

engine::Template BlockTemplate(const GameAssets& assets, const ColorScheme& scheme) {
    return [settings = assets.interactionSettings,
            blockColor = scheme.block](engine::Entity& root) {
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
        block.interactionSettings = settings;
        block.blockBody = engine::HandleTo(&bodySprite);
        block.Glow = engine::HandleTo(&glowSprite);
        block.collisionWarning = engine::HandleTo(&warningArea);
        block.SetDefaultBlockColor(blockColor);
        warner.Block = engine::HandleTo(&block);
    };
}

}  // namespace glissade
