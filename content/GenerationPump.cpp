/*
 * Advances the shared level making once a frame, if any is set.
 */
#include "content/GenerationPump.h"

#include "content/GeneratedLevels.h"

namespace glissade {

void GenerationPump::OnFrameTick() {
    if (levels)
        levels->Advance();
}

}  // namespace glissade
