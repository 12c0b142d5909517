/*
 * Takes a snapshot of the current scene as JSON for scripts in the page. Each call looks the
 * objects up afresh and keeps nothing between calls. Positions go from the world through the
 * camera, or straight from the interface's rectangles, into canvas pixels, and y is then turned to
 * run downwards. Basic keys are always written, with a plain default when their object is missing,
 * while hint, viewport, board, editor and notice appear only when there is something to tell.
 */
#include "app/web/PageState.h"

#include <nlohmann/json.hpp>

#include "core/ItemMoveManager.h"
#include "editor/LevelEditor.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIText.h"
#include "flow/LevelCompletionDialog.h"
#include "flow/LevelHints.h"
#include "flow/SceneManager.h"
#include "flow/SceneTransition.h"
#include "input/DraggableBlock.h"
#include "progress/GameSession.h"
#include "progress/SaveGameFile.h"
#include "progress/SceneReference.h"
#include "theme/FloorAreaCamera.h"

namespace glissade {

namespace {

// The first text at or under the entity: a button's label.
std::string LabelOf(const engine::Entity& entity) {
    if (const auto* text = entity.GetComponent<engine::UIText>())
        return text->text;
    // Searches depth first and skips empty labels, so an icon without text does not hide the label
    // beside it.
    for (const auto& child : entity.Children()) {
        std::string label = LabelOf(*child);
        if (!label.empty())
            return label;
    }
    return {};
}

// A rectangle of the screen as the page measures it: from the top left, y down.
nlohmann::ordered_json FromTopLeft(const engine::Bounds& box, engine::Vec2 screen) {
    // The top edge is the box's largest y: on a screen 600 high, a box from y 540 to 580 gets y 20
    // and height 40.
    return {{"x", box.min.x},
            {"y", screen.y - box.max.y},
            {"width", box.max.x - box.min.x},
            {"height", box.max.y - box.min.y}};
}

// Wholly on the screen, and a tap in its middle lands on it.
bool Reachable(const engine::Scene& scene, const engine::UiScreen& ui,
               const engine::UIButton& button, const engine::Bounds& box) {
    // A box may stand out by one pixel at each edge and still count as on the screen.
    constexpr float kSlack = 1;
    if (box.min.x < -kSlack || box.min.y < -kSlack || box.max.x > ui.size.x + kSlack ||
        box.max.y > ui.size.y + kSlack) {
        return false;
    }
    const engine::Component* hit = engine::UIEventSystem::RaycastAt(scene, ui, box.Center());
    // The hit may be a part of the button, such as its label, so the button it belongs to is
    // compared. Anything else lying on top makes the button unreachable.
    return hit && engine::UIEventSystem::ButtonOf(*hit) == &button;
}

// The level's floor, walls included, on the screen.
std::optional<engine::Bounds> BoardOnScreen(const engine::Scene& scene, engine::Vec2 screen) {
    const engine::Entity* floor = scene.FindWithTag(FloorAreaCamera::floorAreaTag);
    const auto* tiles = floor ? floor->GetComponent<engine::Tilemap>() : nullptr;
    const auto* camera = scene.FindObjectOfType<engine::Camera>();
    // Without tiles the cell bounds would describe no board, so the key is left out.
    if (!tiles || !camera || tiles->TileCount() == 0)
        return std::nullopt;
    const engine::CellBounds cells = tiles->GetCellBounds();
    // The anchor is taken off both corners, so that the box follows the grid's lines and not the
    // anchor points within the cells.
    const engine::Vec2 anchor = tiles->TileAnchor();
    return engine::Bounds{
        camera->WorldToScreen(tiles->CellToWorld({cells.xMin, cells.yMin}) - anchor, screen),
        camera->WorldToScreen(tiles->CellToWorld({cells.xMax, cells.yMax}) - anchor, screen)};
}

}  // namespace

std::string PageState(engine::Engine& engine, GameSession& session) {
    engine::Scene& scene = engine.CurrentScene();
    const engine::InputState& input = engine.Input();
    // Every conversion below uses this one size, so all the positions share the same pixels.
    const engine::Vec2 screen{static_cast<float>(input.screenWidth),
                              static_cast<float>(input.screenHeight)};
    nlohmann::ordered_json state;
    state["scene"] = scene.Name();
    // Outside a level scene there is no controller, and the level becomes an empty text.
    const auto* controller = scene.FindObjectOfType<SceneManager>();
    state["level"] = controller && controller->sceneReference
                         ? controller->sceneReference->levelName
                         : std::string();
    const auto* moves = scene.FindObjectOfType<ItemMoveManager>();
    state["complete"] = controller ? controller->Completed() : false;
    state["moves"] = moves ? moves->MoveCount() : 0;
    state["busy"] = moves ? moves->Busy() : false;
    state["stars"] = session.SaveGame().LevelsCompleted();
    state["screen"] = {input.screenWidth, input.screenHeight};

    const auto* camera = scene.FindObjectOfType<engine::Camera>();
    nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
    // Without a camera there is no way to place the blocks, and the list stays empty.
    if (camera) {
        for (const DraggableBlock* block : scene.FindObjectsOfType<DraggableBlock>()) {
            const engine::Vec3 at = block->GetEntity().Position();
            const engine::Vec2 p = camera->WorldToScreen({at.x, at.y}, screen);
            blocks.push_back({{"x", p.x}, {"y", screen.y - p.y}});
        }
    }
    state["blocks"] = std::move(blocks);
    // A value of 0 stands for no camera and also guards the division: 0.02 units per pixel gives
    // 50 pixels a square.
    const float unitsPerPixel = camera ? camera->UnitsPerPixel(screen) : 0;
    state["pixelsPerSquare"] = unitsPerPixel > 0 ? 1 / unitsPerPixel : 0;
    const auto* hints = scene.FindObjectOfType<LevelHints>();
    // The direction is read only when a block is hinted. It counts steps of 45 degrees, so 2 gives
    // 90.
    if (const Block* hinted = hints ? hints->HintedBlock() : nullptr; hinted && camera) {
        const engine::Vec3 at = hinted->GetEntity().Position();
        const engine::Vec2 p = camera->WorldToScreen({at.x, at.y}, screen);
        state["hint"] = {
            {"x", p.x}, {"y", screen.y - p.y}, {"degrees", *hints->HintedDirection() * 45}};
    }

    // Each step may find nothing, and the key is then missing rather than empty.
    if (const engine::Entity* viewport = scene.FindWithTag(FloorAreaCamera::playViewportTag))
        if (const auto* rect = viewport->GetComponent<engine::RectTransform>())
            if (const std::optional<engine::Bounds> box = rect->ScreenRect())
                state["viewport"] = FromTopLeft(*box, screen);
    if (const std::optional<engine::Bounds> board = BoardOnScreen(scene, screen))
        state["board"] = FromTopLeft(*board, screen);
    const engine::Entity* dialog = scene.Find(LevelCompletionDialog::canvasName);
    // The dialog may be in the scene while hidden, so finding it is not enough: it and its parents
    // must be active.
    state["dialog"] = dialog && dialog->ActiveInHierarchy();
    // The cover of a scene change is still fading out: a press now lands on it.
    state["covered"] = scene.Find(SceneTransition::motionGraphicsName) != nullptr;

    // Made from the same input state as the sizes above, so the tap test and the rectangles agree.
    const engine::UiScreen ui = engine::UiScreen::From(input);
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const engine::UIButton* button : scene.FindObjectsOfType<engine::UIButton>()) {
        const auto* rect = button->GetEntity().GetComponent<engine::RectTransform>();
        // A button without a rectangle on the screen is left out of the list; one that is covered
        // or partly outside stays in it, with reachable false.
        const std::optional<engine::Bounds> box = rect ? rect->ScreenRect() : std::nullopt;
        if (!box)
            continue;
        nlohmann::ordered_json entry = FromTopLeft(*box, screen);
        entry["name"] = button->GetEntity().Name();
        entry["text"] = LabelOf(button->GetEntity());
        entry["interactable"] = button->Interactable();
        entry["reachable"] = Reachable(scene, ui, *button, *box);
        buttons.push_back(std::move(entry));
    }
    state["buttons"] = std::move(buttons);
    // The level editor: its board's size (its squares share "board" evenly), the verdict
    // and the message lines, and whether the board has been solved.
    if (const auto* editor = scene.FindObjectOfType<LevelEditor>(); editor && editor->desk) {
        const EditorDraft& draft = editor->desk->draft;
        // Either text may be missing, and an empty one is then written.
        const engine::UIText* verdict = editor->verdictText.Get();
        const engine::UIText* message = editor->messageText.Get();
        state["editor"] = {{"columns", draft.Width()},
                           {"rows", draft.Height()},
                           {"verdict", verdict ? verdict->text : std::string()},
                           {"message", message ? message->text : std::string()},
                           {"solved", editor->desk->Solved()}};
    }
    if (const engine::Entity* notice = scene.Find("Notice"))
        if (const auto* text = notice->GetComponent<engine::UIText>())
            state["notice"] = text->text;
    return state.dump();
}

}  // namespace glissade
