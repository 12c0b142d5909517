#include "content/LevelSceneBuilder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/BoardModelBuilder.h"
#include "content/ContentError.h"
#include "content/GadgetScenes.h"
#include "content/LevelServices.h"
#include "content/SceneBoardSnapshot.h"
#include "content/pictures/BackgroundPictures.h"
#include "content/templates/BlockTemplate.h"
#include "content/templates/BoardTemplates.h"
#include "content/templates/CompletionDialogTemplate.h"
#include "content/templates/LevelControlsTemplate.h"
#include "content/templates/PadTemplates.h"
#include "content/templates/TargetTemplate.h"
#include "content/templates/TeachingTemplates.h"
#include "content/templates/TransitionTemplates.h"
#include "core/Block.h"
#include "core/ItemMoveManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "flow/LevelCompletionDialog.h"
#include "flow/LevelControls.h"
#include "flow/LevelHints.h"
#include "flow/ReviewRequester.h"
#include "flow/SceneManager.h"
#include "flow/SearchSolvability.h"
#include "gadgets/BotManager.h"
#include "gadgets/FloorPair.h"
#include "gadgets/Goal.h"
#include "input/CrossPlatformTouch.h"
#include "input/KeyboardBlockSelector.h"
#include "progress/GameSession.h"
#include "theme/BackgroundImageRandomizer.h"
#include "theme/FloorAreaCamera.h"
#include "theme/PatternSchemeRandomizer.h"

namespace glissade {

namespace {

// The background picture: a little further towards the walls' colour, half seen.
constexpr float kBackgroundShade = 0.36f;
// Becomes the tint's alpha, not part of the colour mix.
constexpr float kBackgroundStrength = 0.55f;
// Under the floor: it shows in the margins round the board.
constexpr int kBackgroundOrder = -10;
constexpr float kBackgroundPictureSide = 4;  // units, before the randomizer's scale

// The large soft picture behind the board, centred on it and placed by the scene's name.
// A shade or two off the camera's background, so it gives the margins some life without
// ever competing with the board.
void AddLevelBackground(engine::Scene& scene, const LevelData& level, const ColorScheme& scheme) {
    // The holder carries the centring and the picture hangs below it. A level of 17 by 11 squares
    // puts the holder at (8.5, 5.5).
    engine::Entity& holder = scene.CreateEntity("Background");
    holder.SetLocalPosition(
        {static_cast<float>(level.width) / 2, static_cast<float>(level.height) / 2, 0});
    engine::Entity& picture = scene.CreateEntity("Background Picture", &holder);
    // The mix lies 36 % of the way from floor to wall. The alpha is set after it, so that the
    // strength does not depend on the alpha of the scheme's colours.
    engine::Color tint = engine::Lerp(scheme.floor, scheme.wall, kBackgroundShade);
    tint.a = kBackgroundStrength;
    picture.AddComponent<engine::SpriteRenderer>(
        "", tint, kBackgroundOrder, engine::Vec2{kBackgroundPictureSide, kBackgroundPictureSide});
    picture.AddComponent<BackgroundImageRandomizer>().Sprites = BackgroundPictureNames();
}

// The hints get the board model and a way to read the scene's position into it, from the
// blocks' holder `blocks` (with the bot manager on it, if any) and the turn manager; the
// controls judge losses by the hints' searches. A level the model cannot hold has no hints,
// and its losses are judged by counting blocks.
// `shared` is the level itself when the caller holds it shared; otherwise the hints keep a
// copy of their own.
void AddLevelHints(LevelHints& hints, const LevelData& level,
                   std::shared_ptr<const LevelData> shared, const LevelServices& services,
                   engine::Entity& blocks) {
    std::shared_ptr<const model::Layout> layout;
    try {
        layout = std::make_shared<const model::Layout>(BuildBoardModel(level).layout);
    } catch (const ContentError&) {
        return;
    }
    auto data = shared ? std::move(shared) : std::make_shared<const LevelData>(level);
    hints.layout = layout;
    hints.readPosition = [data, layout, moves = services.moves, holder = engine::HandleTo(&blocks),
                          bots = engine::HandleTo(blocks.GetComponent<BotManager>())](
                             const engine::Scene& scene) -> std::optional<LevelHints::Position> {
        SceneBoard read =
            BoardFromScene(scene, *data, *layout, {holder.Get(), bots.Get(), moves.Get()});
        return LevelHints::Position{read.board, std::move(read.blocks)};
    };
    if (auto* controls = hints.GetEntity().GetComponent<LevelControls>())
        controls->solvabilityTest = std::make_shared<SearchSolvability>(engine::HandleTo(&hints));
}

void BuildScene(engine::Scene& scene, const LevelData& level,
                std::shared_ptr<const LevelData> shared, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    // The level's own scheme, or the one the player chose for every level.
    SceneReference shown = level.reference;
    if (assets.session) {
        shown.colorSchemeIndex = assets.colorSchemeManager->ShownScheme(
            shown.colorSchemeIndex, assets.session->Preferences().colourScheme);
    }
    const ColorScheme& scheme = assets.colorSchemeManager->colorSchemes.at(
        static_cast<std::size_t>(shown.colorSchemeIndex));

    engine::Entity& root = scene.CreateEntity("Level");
    auto& controller = root.AddComponent<SceneManager>();
    controller.sceneReference = std::make_shared<const SceneReference>(shown);
    controller.colorSchemeManager = assets.colorSchemeManager;
    controller.session = assets.session;
    controller.reportSender = assets.reportSender;
    controller.endOfLevelParticleSystem = EndOfLevelEffectTemplate(scheme);
    controller.ReviewRequester = engine::HandleTo(&root.AddComponent<ReviewRequester>());
    auto& goal = root.AddComponent<Goal>();
    auto& moves = root.AddComponent<ItemMoveManager>();
    moves.Goal = engine::HandleTo<IGoal>(&goal);
    moves.LevelRecorder = assets.levelRecorder;
    LevelServices services;
    services.moves = engine::HandleTo(&moves);
    controller.itemMoveManager = services.moves;

    auto cells = [&](const std::vector<Square>& squares) {
        std::vector<engine::Cell> out;
        out.reserve(squares.size());
        for (const Square& s : squares)
            out.push_back(level.CellOf(s));
        return out;
    };
    // The floor runs under the walls too, so that its bounds are the whole board.
    std::vector<Square> board = level.floor;
    board.insert(board.end(), level.walls.begin(), level.walls.end());
    engine::Entity& floor = scene.Instantiate(FloorTemplate(cells(board)), "Floor");
    engine::Entity& wall = scene.Instantiate(WallTemplate(cells(level.walls)), "Wall");
    scene.Instantiate(WallReliefTemplate(cells(level.walls), scheme), "Wall Relief");
    // The surfaces' look goes by the level's place in the level list.
    auto& patterns = scene.CreateEntity("Patterns").AddComponent<PatternSchemeRandomizer>();
    patterns.PatternSchemeManager = assets.patternSchemeManager;
    patterns.FloorTile = engine::HandleTo(floor.GetComponent<engine::TilemapRenderer>());
    patterns.WallLayerRenderer = engine::HandleTo(wall.GetComponent<engine::TilemapRenderer>());
    patterns.LevelIndexSource = engine::HandleTo<ILevelIndexSource>(&controller);
    AddLevelBackground(scene, level, scheme);

    // The camera starts on the board's centre; FloorAreaCamera fits it once the screen
    // has a size.
    engine::Entity& cameraEntity = scene.CreateEntity("Main Camera");
    cameraEntity.SetPosition(
        {static_cast<float>(level.width) / 2, static_cast<float>(level.height) / 2, -10});
    auto& camera = cameraEntity.AddComponent<engine::Camera>();
    camera.orthographicSize = static_cast<float>(std::max(level.width, level.height));
    camera.backgroundColor = LevelBackdrop(scheme);
    cameraEntity.AddComponent<FloorAreaCamera>();

    LevelHints& hints = AddLevelControls(scene, scheme);
    hints.sceneManager = engine::HandleTo(&controller);
    hints.itemMoveManager = services.moves;
    if (auto* controls = hints.levelControls.Get()) {
        controls->sceneManager = engine::HandleTo(&controller);
        controls->itemMoveManager = services.moves;
    }
    LevelCompletionDialog& dialog = AddCompletionDialog(scene, scheme, assets);
    dialog.SceneManager = engine::HandleTo(&controller);
    dialog.itemMoveManager = services.moves;
    dialog.camera = engine::HandleTo(&camera);
    dialog.Par = level.par;
    controller.levelCompletionDialog = engine::HandleTo(&dialog);
    AddSceneTransition(scene);

    engine::Entity& input = scene.CreateEntity("Input");
    auto& touch = input.AddComponent<CrossPlatformTouch>();
    touch.camera = engine::HandleTo(&camera);
    services.touch = engine::HandleTo(&touch);
    input.AddComponent<KeyboardBlockSelector>().itemMoveManager = services.moves;

    if (level.hasCircuit)
        scene.Instantiate(CircuitTemplate(cells(level.circuit), scheme), "Circuit");

    engine::Entity& pads = scene.CreateEntity("Pads");
    PadMaker padMaker(scheme);
    std::vector<std::pair<FloorPair*, Square>> pairs;
    for (const LevelPadEntry& pad : level.pads) {
        engine::Entity& entity = padMaker.Make(scene, pad, pads, level.CentreOf(pad.square));
        if (auto* pair = entity.GetComponent<FloorPair>())
            pairs.emplace_back(pair, pad.pair);
    }

    // Each paired pad names the other.
    for (auto& [pad, other] : pairs) {
        for (auto& [candidate, unused] : pairs) {
            if (level.SquareAt(candidate->GetEntity().Position()) == other)
                pad->PairedObject = engine::HandleTo(candidate);
        }
    }

    engine::Entity& blocks = scene.CreateEntity("Blocks");
    blocks.SetLocalPosition({0.5f, 0.5f, 0});
    // Bots move in the order of the hierarchy.
    const std::vector<LevelBlockEntry> ordered = level.BlocksInSceneOrder();
    const bool hasBots = std::any_of(ordered.begin(), ordered.end(), [](const auto& entry) {
        return entry.kind == BlockKind::Bot;
    });
    Block* playerBlock = nullptr;  // the first the player flicks, in map order
    for (const LevelBlockEntry& entry : ordered) {
        const engine::Cell cell = level.CellOf(entry.square);
        engine::Entity& block =
            scene.Instantiate(BlockTemplate(assets, scheme, entry, services), "Block", &blocks,
                              {static_cast<float>(cell.x), static_cast<float>(cell.y), 0});
        if (!playerBlock && entry.kind == BlockKind::Draggable)
            playerBlock = block.GetComponent<Block>();
    }
    engine::Handle<BotManager> botManager;
    if (hasBots) {
        auto& bots = blocks.AddComponent<BotManager>();
        for (int n = 1; n <= 4; ++n)
            bots.BotOrderIndicatorSprites.push_back("bot-order-" + std::to_string(n));
        bots.itemMoveManager = services.moves;
        botManager = engine::HandleTo(&bots);
    }
    AddLevelHints(hints, level, std::move(shared), services, blocks);
    padMaker.Finish(scene, {playerBlock, scheme, assets, services,
                            engine::HandleTo<ILevelCompletion>(&controller), botManager});
    AddTeaching(scene, level, scheme, assets, services, playerBlock);
}

}  // namespace

void BuildLevelScene(engine::Scene& scene, std::shared_ptr<const LevelData> level,
                     const GameAssets& assets) {
    const LevelData& read = *level;
    BuildScene(scene, read, std::move(level), assets);
}

void BuildLevelScene(engine::Scene& scene, const LevelData& level, const GameAssets& assets) {
    BuildScene(scene, level, nullptr, assets);
}

}  // namespace glissade
