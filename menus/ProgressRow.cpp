/*
 * Hands the row's icon and label references to the engine's remapping.
 */
#include "menus/ProgressRow.h"

#include "engine/core/Scene.h"

namespace glissade {

void ProgressRow::RemapReferences(engine::ReferenceRemap& remap) {
    remap(Icon);
    remap(Text);
}

}  // namespace glissade
