/*
 * Polls the back key each frame and activates this entity's button, if it has one.
 */
#include "menus/AndroidBackButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/UIButton.h"

namespace glissade {

void AndroidBackButton::OnFrameTick() {
    if (!GetEngine().Input().KeyDown(engine::Key::Back))
        return;
    if (auto* button = GetComponent<engine::UIButton>())
        button->Activate();
}

}  // namespace glissade
