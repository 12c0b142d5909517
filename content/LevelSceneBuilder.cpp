#include "content/LevelSceneBuilder.h"

#include <memory>

#include "content/templates/BlockTemplate.h"
#include "content/templates/BoardTemplates.h"
#include "content/templates/TargetTemplate.h"
#include "core/ItemMoveManager.h"
#include "flow/SceneManager.h"
#include "gadgets/Goal.h"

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
    scene.Instantiate(FloorTemplate(cells(level.floor), scheme), "Floor");
    scene.Instantiate(WallTemplate(cells(level.walls), scheme), "Wall");

    engine::Entity& pads = scene.CreateEntity("Pads");
    const engine::Template target = TargetTemplate();
    for (const LevelPadSpec& pad : level.pads) {
        scene.Instantiate(target, "Target", &pads, level.CentreOf(pad.square));
    }

    engine::Entity& blocks = scene.CreateEntity("Blocks");
    blocks.SetLocalPosition({0.5f, 0.5f, 0});
    const engine::Template block = BlockTemplate(assets, scheme);
    for (const LevelBlockSpec& spec : level.blocks) {
        const engine::Cell cell = level.CellOf(spec.square);
        scene.Instantiate(block, "Block", &blocks,
                          {static_cast<float>(cell.x), static_cast<float>(cell.y), 0});
    }
}

}  // namespace glissade
