/*
 * Links a component to its scene and engine through its entity, and switches it on and off.
 * Reaching the scene or engine needs an entity; the enabled flag can change without one, and then
 * no hook runs.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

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
    if (entity_)
        entity_->GetScene().LiveComponentsChanged();
    if (!entity_ || !created_)
        return;
    if (enabled) {
        entity_->Awaken(*this);
    } else if (enableCalled_) {
        // Cleared before the hook, so a SetEnabled call made inside OnDisable finds this disabling
        // already recorded.
        enableCalled_ = false;
        entity_->GetScene().LiveComponentsChanged();
        OnDisable();
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return sequences_.Start(GetEngine().Sequences(), std::move(sequence));
}

std::string ShortTypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc, so it is freed here once copied; freeing
    // null does nothing.
    std::free(demangled);
    const auto last = name.rfind("::");
    return last == std::string::npos ? name : name.substr(last + 2);
}

}  // namespace engine
