#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"

namespace engine {

Scene& Component::GetScene() const {
    return entity_->GetScene();
}
Engine& Component::GetEngine() const {
    return entity_->GetScene().GetEngine();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && entity_ && entity_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (!entity_ || !created_)
        return;
    if (enabled) {
        entity_->Awaken(*this);
    } else if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return sequences_.Start(GetEngine().Sequences(), std::move(sequence));
}

}  // namespace engine
