/*
 * Builds the recipe for a block and the one for the arrow shown during a drag. BlockTemplate
 * returns a closure that fills a root entity in steps: physics body and solid box, glow and body
 * sprites, warning area, then the Block component that ties them together. The entry's kind then
 * picks AddDragging or AddBot, and the gadgets come last. Parts reach each other through handles,
 * so a part has to exist before the line that hands it on.
 */
#include "content/templates/BlockTemplate.h"

#include <fmt/format.h>

#include "content/GadgetScenes.h"
#include "core/Block.h"
#include "core/BlockCollisionWarning.h"
#include "core/BlockNudge.h"
#include "core/DragConstrainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/Bot.h"
#include "input/CrossPlatformTouch.h"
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
// The glow lies under the body and the decals, count plate and digit stack above it. A bot's marks
// reuse 21 to 23, which is free to do because a block is built either as draggable or as a bot,
// not as both.
constexpr int kGlowOrder = 19;
constexpr int kBodyOrder = 20;
constexpr int kDecalOrder = 21;
constexpr int kPlateOrder = 22;
constexpr int kDigitOrder = 23;
// The drag arrow takes three layers around this value, 39 for the tail, 40 for the ball and 41 for
// the head, all above the block's own 19 to 23.
constexpr int kDragArrowOrder = 40;
constexpr int kBotPanelOrder = 21;
constexpr int kBotCoverOrder = 22;
constexpr int kBotTurnOrder = 23;
constexpr int kBotOrderOrder = 23;

// The bot's marks, in the arrows' colour: the heading arrow, turned to the bot's heading;
// a round cover in the body's colour over its middle, the hub the arrow turns about; on the
// cover a curved arrow for the way the bot turns when blocked (none for a bot that never
// turns), and inside that the order indicator's pips.
void AddBot(engine::Entity& root, const ColorScheme& scheme, const LevelBlockEntry& entry) {
    engine::Scene& scene = root.GetScene();
    engine::Entity& panel = scene.CreateEntity("Top Panel", &root);
    // Created unturned: the heading is only stored in Bot's Direction below, not applied to the
    // sprite here.
    auto& panelSprite = panel.AddComponent<engine::SpriteRenderer>(
        "bot-heading", scheme.blockArrow, kBotPanelOrder, engine::Vec2{kBlockSize, kBlockSize});
    engine::Entity& cover = scene.CreateEntity("Rotation Panel Cover", &root);
    auto& coverSprite = cover.AddComponent<engine::SpriteRenderer>(
        "bot-cover", engine::Color::White(), kBotCoverOrder, engine::Vec2{0.44f, 0.44f});
    if (entry.turn != 0) {
        engine::Entity& turn = scene.CreateEntity("Turn Indicator", &root);
        // Positive turns are counter-clockwise.
        turn.AddComponent<engine::SpriteRenderer>(
            entry.turn > 0 ? "bot-turn-anticlockwise" : "bot-turn-clockwise", scheme.blockArrow,
            kBotTurnOrder, engine::Vec2{0.42f, 0.42f});
    }
    engine::Entity& order = scene.CreateEntity("Order Indicator", &root);
    auto& orderSprite = order.AddComponent<engine::SpriteRenderer>(
        "", scheme.blockArrow, kBotOrderOrder, engine::Vec2{0.17f, 0.17f});
    // Comes after the three sprites because it takes handles to them. The turn indicator gets no
    // handle: its picture is settled above from the sign of the turn, while the amount goes to
    // RotateAmount.
    auto& bot = root.AddComponent<Bot>();
    bot.TopPanel = engine::HandleTo(&panelSprite);
    bot.RotationPanelCover = engine::HandleTo(&coverSprite);
    bot.OrderIndicator = engine::HandleTo(&orderSprite);
    bot.Direction = entry.heading;
    bot.RotateAmount = entry.turn;
}

// Wires the drag as a chain: the checker looks at the body sprite, the listener uses the checker
// and the touch service, and DraggableBlock takes the listener together with the constrainer that
// holds the allowed directions.
void AddDragging(engine::Entity& root, Block& block, engine::SpriteRenderer& body,
                 const LevelBlockEntry& entry, const GameAssets& assets,
                 const LevelServices& services) {
    engine::Scene& scene = root.GetScene();
    auto& checker = root.AddComponent<SpriteOverlapChecker>();
    checker.sprite = engine::HandleTo(&body);
    auto& listener = root.AddComponent<DragTouchListener>();
    listener.crossPlatformTouch = services.touch;
    listener.overlapChecker = engine::HandleTo<OverlapChecker>(&checker);
    auto& constrainer = root.AddComponent<DragConstrainer>();
    // All eight flags must be in place before GetAllowedAngleList is called below, since its
    // result decides which arrow decals are made.
    constrainer.allowUp = entry.allow.up;
    constrainer.allowRight = entry.allow.right;
    constrainer.allowDown = entry.allow.down;
    constrainer.allowLeft = entry.allow.left;
    constrainer.allowUpRight = entry.allow.upRight;
    constrainer.allowDownRight = entry.allow.downRight;
    constrainer.allowDownLeft = entry.allow.downLeft;
    constrainer.allowUpLeft = entry.allow.upLeft;
    auto& draggable = root.AddComponent<DraggableBlock>();
    draggable.interactionSettings = assets.interactionSettings;
    draggable.itemMoveManager = services.moves;
    draggable.dragTouchListener = engine::HandleTo(&listener);
    draggable.dragConstrainer = engine::HandleTo(&constrainer);
    // Hands over the recipe only; no arrow entity is created here.
    draggable.dragArrowTemplate = DragArrowTemplate();

    // Decals in the arrow order, each named after its direction.
    const auto flags = constrainer.GetAllowedAngleList();
    std::size_t i = 0;
    for (const auto& [angle, name] : DraggableBlock::BlockArrowSuffixes()) {
        // Flags and suffixes are paired purely by position, so both lists must keep the same
        // order. The index moves on before the skip below; otherwise one forbidden direction would
        // shift the flags of those after it.
        const bool allowed = flags[i++];
        if (!allowed)
            continue;
        engine::Entity& decal = scene.CreateEntity(DraggableBlock::BlockArrowPrefix + name, &root);
        decal.AddComponent<engine::SpriteRenderer>("block-arrow-" + name, engine::Color::White(),
                                                   kDecalOrder,
                                                   engine::Vec2{kBlockSize, kBlockSize});
        decal.AddComponent<DraggableBlockArrow>();
    }

    // A count of zero or less gets neither plate nor DraggableBlockLimitedCount.
    if (entry.count > 0) {
        engine::Entity& plate = scene.CreateEntity("Count Plate", &root);
        auto& plateSprite = plate.AddComponent<engine::SpriteRenderer>(
            "count-plate", engine::Color::White(), kPlateOrder, engine::Vec2{0.44f, 0.44f});
        engine::Entity& digit = scene.CreateEntity("Count Digit", &plate);
        auto& digitSprite = digit.AddComponent<engine::SpriteRenderer>(
            fmt::format("digit-{}", entry.count), engine::Color::White(), kDigitOrder,
            engine::Vec2{0.3f, 0.3f});
        auto& limited = root.AddComponent<DraggableBlockLimitedCount>();
        limited.Count = entry.count;
        // Index n holds the picture for digit n, so a count of 7 starts on "digit-7" and 6 is
        // found at index 6. The list ends at 9, the largest count it has a picture for.
        for (int n = 0; n <= 9; ++n)
            limited.CountSprites.push_back(fmt::format("digit-{}", n));
        limited.plateSprite = engine::HandleTo(&plateSprite);
        limited.digitSprite = engine::HandleTo(&digitSprite);
    }
    (void)block;
}

}  // namespace

engine::Template BlockTemplate(const GameAssets& assets, const ColorScheme& scheme,
                               const LevelBlockEntry& entry, const LevelServices& services) {
    // Captures copies, so the template can be run after the caller's arguments are gone.
    return [assets, scheme, blockColor = scheme.block, entry, services](engine::Entity& root) {
        engine::Scene& scene = root.GetScene();
        auto& body = root.AddComponent<engine::Rigidbody>();
        // At rest the block is static and can't be pushed; the mass and damping below matter once
        // it is made to move.
        body.SetType(engine::BodyType::Static);
        body.SetMass(kBlockMass);
        body.SetLinearDamping(0);
        body.SetFreezeRotation(true);
        // Both boxes stay upright when a rotation pad turns the block by an eighth: a box
        // turned with it would reach into the squares around it. The solid box also keeps
        // its size while the block pulses on a target or shrinks on a rotation pad: a block
        // flicked into it must stop at the same place whatever frame of the pulse it meets.
        auto& solid = root.AddComponent<engine::BoxCollider>(engine::Vec2{kBlockSize, kBlockSize});
        solid.SetUpright(true);
        solid.SetKeepsSize(true);

        engine::Entity& glow = scene.CreateEntity("Glow", &root);
        // The glow is 0.3 wider than the body on each side, (1.5 - 0.9) / 2. This offset makes it
        // reach 0.4 past the body towards +x and -y, but only 0.2 on the opposite sides.
        glow.SetLocalPosition({0.1f, -0.1f, 0});
        // Starts fully clear, so it stays unseen until it is given a colour through Block's Glow
        // handle.
        auto& glowSprite = glow.AddComponent<engine::SpriteRenderer>(
            "block-glow", engine::Color::Clear(), kGlowOrder, engine::Vec2{1.5f, 1.5f});

        engine::Entity& bodyEntity = scene.CreateEntity("Block Body", &root);
        auto& bodySprite = bodyEntity.AddComponent<engine::SpriteRenderer>(
            "block", blockColor, kBodyOrder, engine::Vec2{kBlockSize, kBlockSize});

        engine::Entity& warning = scene.CreateEntity("Collision Warning", &root);
        // Switched off before its collider and warner are added, so a resting block warns of
        // nothing. It is left at the block's own centre here, not yet ahead of it.
        warning.SetActive(false);
        auto& warningArea =
            warning.AddComponent<engine::BoxCollider>(engine::Vec2{kBlockSize, kBlockSize}, true);
        warningArea.SetUpright(true);
        auto& warner = warning.AddComponent<BlockCollisionWarning>();

        auto& block = root.AddComponent<Block>();
        root.AddComponent<BlockNudge>();
        block.interactionSettings = assets.interactionSettings;
        block.itemMoveManager = services.moves;
        block.blockBody = engine::HandleTo(&bodySprite);
        block.Glow = engine::HandleTo(&glowSprite);
        block.collisionWarning = engine::HandleTo(&warningArea);
        block.targetColor = scheme.target;
        // Block and warner refer to each other: Block holds the area's collider, the warner holds
        // Block. This half of the link has to wait until Block has been added.
        warner.Block = engine::HandleTo(&block);

        switch (entry.kind) {
            case BlockKind::Draggable:
                AddDragging(root, block, bodySprite, entry, assets, services);
                break;
            case BlockKind::Bot:
                AddBot(root, scheme, entry);
                break;
        }
        // Runs for both kinds, once the block and its drag or bot parts are wired.
        AddBlockGadgets(root, assets, scheme, entry);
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
        // Pivots on the middle of the left edge, so stretching grows the tail away from the ball.
        // Scaled by 2 along x, the one-unit tail covers 0 to 2; with a centred pivot it would
        // cover -1 to 1 about the same origin.
        tailSprite.SetPivot({0, 0.5f});
        engine::Entity& head = scene.CreateEntity("Head", &root);
        auto& headSprite = head.AddComponent<engine::SpriteRenderer>(
            "drag-arrow-head", engine::Color::White(), kDragArrowOrder + 1,
            engine::Vec2{0.36f, 0.36f});
        // The head's position is its back edge: placed at x = 2, where such a tail ends, it covers
        // 2 to 2.36 and leaves no gap.
        headSprite.SetPivot({0, 0.5f});
        root.AddComponent<DraggableBlockDragArrow>();
    };
}

}  // namespace glissade
