#include "app/web/PageState.h"

#include <nlohmann/json.hpp>

#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "flow/LevelHints.h"
#include "flow/SceneManager.h"
#include "input/DraggableBlock.h"
#include "progress/GameSession.h"
#include "progress/SaveGameFile.h"
#include "progress/SceneReference.h"
#include "theme/ScreenCover.h"

namespace glissade {

namespace {

// The first text at or under the entity: a button's label.
std::string LabelOf(const engine::Entity& entity) {
    if (const auto* text = entity.GetComponent<engine::UIText>())
        return text->text;
    for (const auto& child : entity.Children()) {
        std::string label = LabelOf(*child);
        if (!label.empty())
            return label;
    }
    return {};
}

}  // namespace

std::string PageState(engine::Engine& engine, GameSession& session) {
    engine::Scene& scene = engine.CurrentScene();
    const engine::InputState& input = engine.Input();
    const engine::Vec2 screen{static_cast<float>(input.screenWidth),
                              static_cast<float>(input.screenHeight)};
    nlohmann::ordered_json state;
    state["scene"] = scene.Name();
    const auto* controller = scene.FindObjectOfType<SceneManager>();
    state["level"] = controller && controller->sceneReference
                         ? controller->sceneReference->levelName
                         : std::string();
    const auto* moves = scene.FindObjectOfType<ItemMoveManager>();
    state["complete"] = controller ? controller->Completed() : false;
    state["moves"] = moves ? moves->MoveCount() : 0;
    state["busy"] = moves ? moves->Busy() : false;
    state["stars"] = session.SaveGame().LevelsCompleted();
    // A scene change's cover takes every press until it has faded: a touch then is no drag.
    state["covered"] = scene.FindObjectOfType<ScreenCover>() != nullptr;
    state["screen"] = {input.screenWidth, input.screenHeight};

    const auto* camera = scene.FindObjectOfType<engine::Camera>();
    nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
    if (camera) {
        for (const DraggableBlock* block : scene.FindObjectsOfType<DraggableBlock>()) {
            const engine::Vec3 at = block->GetEntity().Position();
            const engine::Vec2 p = camera->WorldToScreen({at.x, at.y}, screen);
            blocks.push_back({{"x", p.x}, {"y", screen.y - p.y}});
        }
    }
    state["blocks"] = std::move(blocks);
    const float unitsPerPixel = camera ? camera->UnitsPerPixel(screen) : 0;
    state["pixelsPerSquare"] = unitsPerPixel > 0 ? 1 / unitsPerPixel : 0;
    const auto* hints = scene.FindObjectOfType<LevelHints>();
    if (const Block* hinted = hints ? hints->HintedBlock() : nullptr; hinted && camera) {
        const engine::Vec3 at = hinted->GetEntity().Position();
        const engine::Vec2 p = camera->WorldToScreen({at.x, at.y}, screen);
        state["hint"] = {
            {"x", p.x}, {"y", screen.y - p.y}, {"degrees", *hints->HintedDirection() * 45}};
    }

    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const engine::UIButton* button : scene.FindObjectsOfType<engine::UIButton>()) {
        const auto* rect = button->GetEntity().GetComponent<engine::RectTransform>();
        const std::optional<engine::Bounds> box = rect ? rect->ScreenRect() : std::nullopt;
        if (!box)
            continue;
        buttons.push_back({{"name", button->GetEntity().Name()},
                           {"text", LabelOf(button->GetEntity())},
                           {"x", box->min.x},
                           {"y", screen.y - box->max.y},
                           {"width", box->max.x - box->min.x},
                           {"height", box->max.y - box->min.y},
                           {"interactable", button->Interactable()}});
    }
    state["buttons"] = std::move(buttons);
    return state.dump();
}

}  // namespace glissade
