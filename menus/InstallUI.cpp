/*
 * Copies the platform's current install offer to the button's active flag at creation, on every
 * frame tick and right after Install, by polling, and touches the flag just when it differs.
 */
#include "menus/InstallUI.h"

#include "engine/core/Engine.h"

namespace glissade {

void InstallUI::RemapReferences(engine::ReferenceRemap& remap) {
    remap(Button);
}

void InstallUI::OnCreate() {
    ShowState();
}

void InstallUI::OnFrameTick() {
    ShowState();
}

void InstallUI::ShowState() {
    engine::Entity* button = Button.Get();
    const bool offered = GetEngine().Platform().InstallOffered();
    if (button && button->ActiveSelf() != offered)
        button->SetActive(offered);
}

void InstallUI::Install() {
    GetEngine().Platform().Install();
    ShowState();
}

}  // namespace glissade
