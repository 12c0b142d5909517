/*
 * Moves the content by a single offset that grows with game time and is written out as its
 * vertical anchored position. The hold is used up first; after that each tick adds to the offset,
 * and past the content's height it wraps or stops. Nothing resets held_, which is why a loop has
 * no second hold.
 */
#include "menus/CreditsRoll.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"

namespace glissade {

void CreditsRoll::RemapReferences(engine::ReferenceRemap& remap) {
    remap(content);
}

void CreditsRoll::OnCreate() {
    Apply();
}

void CreditsRoll::OnFrameTick() {
    if (finished_ || !(speed > 0))
        return;
    const double delta = GetEngine().GetTime().deltaTime;
    if (held_ < holdSeconds) {
        held_ += delta;
        return;
    }
    offset_ += speed * static_cast<float>(delta);
    if (offset_ > contentHeight) {
        if (loop) {
            // In again from below the bottom edge, as far on as it went past the end.
            const auto* own = GetComponent<engine::RectTransform>();
            const float viewport = own ? own->Size().y : 0;
            // With a viewport of 800 and content 2000 high, an offset of 2010 becomes -800 + 10 =
            // -790, so a long frame costs no distance.
            offset_ = -viewport + (offset_ - contentHeight);
        } else {
            offset_ = contentHeight;
            finished_ = true;
        }
    }
    Apply();
}

void CreditsRoll::Apply() {
    engine::RectTransform* rect = content.Get();
    if (!rect)
        return;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, offset_});
}

}  // namespace glissade
