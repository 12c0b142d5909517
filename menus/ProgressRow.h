#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace glissade {

// One line of the progress summary: an icon and a label. Whoever builds the row fills them;
// the row itself does nothing.
class ProgressRow : public engine::ComponentBase<ProgressRow> {
  public:
    engine::Handle<engine::UIImage> Icon;
    engine::Handle<engine::UIText> Text;

    void RemapReferences(engine::ReferenceRemap& remap) override;
};

}  // namespace glissade
