/*
 * Polls the back key each frame and asks the platform to background the game.
 */
#include "menus/AndroidQuit.h"

#include "engine/core/Engine.h"

namespace glissade {

void AndroidQuit::OnFrameTick() {
    if (GetEngine().Input().KeyDown(engine::Key::Back))
        GetEngine().Platform().SendToBackground();
}

}  // namespace glissade
