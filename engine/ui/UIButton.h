#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class UIImage;

// A button of the user interface: its entity's RectTransform with a raycast target on it
// or below it (normally a UIImage on the same entity, which also shows the state).
//
// Click is raised when a tap or a click that began on the button is released on it (the
// topmost raycast target under the pointer, at both ends, belongs to this button), when
// Enter or Space goes down while it is the event system's selected button, or, with none
// selected, while it is the topmost default button; never while it is not interactable.
// Handlers run at the start of the frame, before physics and the frame ticks
// (engine/ui/UIEventSystem).
//
// Its state shows on `targetGraphic` (by default the UIImage on its entity) as a tint:
// normal, highlighted (the mouse over it, or selected), pressed (held with the pointer on
// it, or just activated by a key) and disabled; while pressed the button is also drawn at
// `pressedScale` about its pivot (its RectTransform's drawScale; hit tests keep the full
// size).
class UIButton : public ComponentBase<UIButton> {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Event<> Click;

    Handle<UIImage> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.75f, 0.75f, 0.75f, 0.5f};
    float pressedScale = 0.94f;
    // Enter or Space activates it when no button is selected (a dialog's main action).
    bool isDefault = false;

    bool Interactable() const { return interactable_; }
    // A button that is not interactable shows as disabled and raises no Click (it still
    // takes the presses that land on it, so they do not reach the board).
    void SetInteractable(bool interactable);

    // Raises Click as a tap would, if the button is interactable and active; says whether.
    bool Activate();

    State CurrentState() const;
    // Shows the current state on the target graphic and the RectTransform.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(ReferenceRemap& remap) override;

  private:
    UIImage* Graphic() const;

    bool interactable_ = true;
};

}  // namespace engine
