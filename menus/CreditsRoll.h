#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

namespace glissade {

// Rolls the credits up through the entity's rectangle on game time. `content` hangs from
// the top of this entity's rectangle by its top edge, `contentHeight` canvas units high;
// it starts with its top at the top, stays there `holdSeconds`, and rises `speed` units a
// second. Once its last line has left at the top it comes in again from the bottom (`loop`,
// with no hold) or stays gone.
class CreditsRoll : public engine::ComponentBase<CreditsRoll> {
  public:
    engine::Handle<engine::RectTransform> content;
    float contentHeight = 0;
    float speed = 60;
    float holdSeconds = 0;
    bool loop = true;

    // How far the content's top has risen above the top of the rectangle, in canvas units
    // (negative while it comes in from below).
    float Offset() const { return offset_; }
    bool Finished() const { return finished_; }

    void OnCreate() override;
    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void Apply();

    float offset_ = 0;
    double held_ = 0;
    bool finished_ = false;
};

}  // namespace glissade
