#include "content/LevelSceneBuilder.h"

#include <memory>

#include "content/templates/BlockTemplate.h"
#include "content/templates/BoardTemplates.h"
#include "content/templates/TargetTemplate.h"
#include "core/ItemMoveManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScreenRect.h"
#include "flow/SceneManager.h"
#include "gadgets/Goal.h"
#include "input/CrossPlatformTouch.h"
#include "theme/FloorAreaCamera.h"

namespace glissade {

void BuildLevelScene(engine::Scene& scene, const LevelData& level, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    const ColorScheme& scheme = assets.colorSchemeManager->colorSchemes.at(
        static_cast<std::size_t>(level.reference.colorSchemeIndex));

    engine::Entity& root = scene.CreateEntity("Level");
    auto& controller = root.AddComponent<SceneManager>();
    controller.sceneReference = std::make_shared<const SceneReference>(level.reference);
    controller.colorSchemeManager = assets.colorSchemeManager;
    auto& goal = root.AddComponent<Goal>();
    auto& moves = root.AddComponent<ItemMoveManager>();
    moves.Goal = engine::HandleTo(&goal);
    moves.SceneManager = engine::HandleTo(&controller);
    moves.LevelRecorder = assets.levelRecorder;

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
    scene.Instantiate(FloorTemplate(cells(board), scheme), "Floor");
    scene.Instantiate(WallTemplate(cells(level.walls), scheme), "Wall");

    // The camera starts on the board's centre; FloorAreaCamera fits it once the screen
    // has a size.
    engine::Entity& cameraEntity = scene.CreateEntity("Main Camera");
    cameraEntity.SetPosition(
        {static_cast<float>(level.width) / 2, static_cast<float>(level.height) / 2, -10});
    auto& camera = cameraEntity.AddComponent<engine::Camera>();
    camera.orthographicSize = static_cast<float>(std::max(level.width, level.height));
    camera.backgroundColor = engine::Lerp(scheme.floor, scheme.wall, 0.22f);
    cameraEntity.AddComponent<FloorAreaCamera>();

    // Play happens between the title band at the top and the button band at the bottom.
    engine::Entity& viewport = scene.CreateEntity("Play Viewport");
    viewport.SetTag("Play Viewport");
    auto& rect = viewport.AddComponent<engine::ScreenRect>();
    rect.anchorMin = {0.04f, 0.1f};
    rect.anchorMax = {0.96f, 0.86f};

    auto& touch = scene.CreateEntity("Input").AddComponent<CrossPlatformTouch>();

    engine::Entity& pads = scene.CreateEntity("Pads");
    const engine::Template target = TargetTemplate();
    for (const LevelPadSpec& pad : level.pads) {
        scene.Instantiate(target, "Target", &pads, level.CentreOf(pad.square));
    }

    engine::Entity& blocks = scene.CreateEntity("Blocks");
    blocks.SetLocalPosition({0.5f, 0.5f, 0});
    for (const LevelBlockSpec& spec : level.blocks) {
        const engine::Cell cell = level.CellOf(spec.square);
        scene.Instantiate(BlockTemplate(assets, scheme, spec, engine::HandleTo(&touch)), "Block",
                          &blocks, {static_cast<float>(cell.x), static_cast<float>(cell.y), 0});
    }
}

}  // namespace glissade
