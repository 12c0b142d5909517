/*
 * Derives a button's state from its own flag and from what the UI system reports as pressed,
 * hovered or selected, then shows it as an image tint and a draw scale. CurrentState only computes
 * and Refresh applies the result. The button does not watch for pointer or selection changes, so
 * Refresh has to be called after them.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace engine {

// May be null when neither the target nor an image on the entity exists; the button then shows its
// state by scale alone.
UIImage* UIButton::Graphic() const {
    if (UIImage* image = targetGraphic.Get())
        return image;
    return GetComponent<UIImage>();
}

void UIButton::SetInteractable(bool interactable) {
    if (interactable_ == interactable)
        return;
    interactable_ = interactable;
    Refresh();
}

bool UIButton::Activate() {
    if (!interactable_ || !IsActiveAndEnabled())
        return false;
    Click.Raise();
    return true;
}

// The order sets the priority: disabled hides pressed, and pressed hides highlighted.
UIButton::State UIButton::CurrentState() const {
    if (!interactable_)
        return State::Disabled;
    const UIEventSystem& ui = GetEngine().Ui();
    if (IsActiveAndEnabled() && ui.ShowsPressed(*this))
        return State::Pressed;
    if (IsActiveAndEnabled() && (ui.Hovered() == this || ui.Selected() == this))
        return State::Highlighted;
    return State::Normal;
}

// Colours and pressedScale are plain fields, so a change to them shows only at the next call.
void UIButton::Refresh() {
    const State state = CurrentState();
    if (UIImage* image = Graphic()) {
        switch (state) {
            case State::Normal:
                image->SetStateTint(normalColor);
                break;
            case State::Highlighted:
                image->SetStateTint(highlightedColor);
                break;
            case State::Pressed:
                image->SetStateTint(pressedColor);
                break;
            case State::Disabled:
                image->SetStateTint(disabledColor);
                break;
        }
    }
    if (auto* rect = GetComponent<RectTransform>()) {
        const float s = state == State::Pressed ? pressedScale : 1.0f;
        rect->drawScale = {s, s};
    }
}

void UIButton::OnEnable() {
    Refresh();
}

void UIButton::OnDisable() {
    // Shown at rest while away, whatever it was doing.
    if (UIImage* image = Graphic())
        image->SetStateTint(interactable_ ? normalColor : disabledColor);
    // Reset directly, not through Refresh, so the result does not depend on whether the UI system
    // still reports this button as pressed.
    if (auto* rect = GetComponent<RectTransform>())
        rect->drawScale = {1, 1};
}

void UIButton::RemapReferences(ReferenceRemap& remap) {
    remap(targetGraphic);
}

}  // namespace engine
