/*
 * Ties collision shapes to the physics world: enabling a collider registers it, disabling removes
 * it, and a changed trigger flag is passed on while it is registered. Box bounds are computed from
 * the entity's transform on every call.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The physics id is not copied: the copy starts at 0 and gets its own registration when enabled.
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    // The BoxCollider constructor comes through here too; with an id of 0 the engine is not
    // touched.
    if (physicsId_)
        GetEngine().Physics().UpdateCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Entity* e = &GetEntity(); e; e = e->Parent()) {
        for (Rigidbody* rb : e->GetComponents<Rigidbody>()) {
            if (rb->IsActiveAndEnabled())
                return rb;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    GetEngine().Physics().AddCollider(*this);
}
void Collider::OnDisable() {
    GetEngine().Physics().RemoveCollider(*this);
}

BoxCollider::BoxCollider(Vec2 size, bool trigger) : size_(size) {
    SetTrigger(trigger);
}

Bounds BoxCollider::GetBounds() const {
    const Entity& e = GetEntity();
    const Vec2 scale = keepsSize_ ? Vec2{1, 1} : e.LossyScale();
    const Vec2 center = e.TransformPoint(offset_);
    const Vec2 half{std::fabs(size_.x * scale.x) * 0.5f, std::fabs(size_.y * scale.y) * 0.5f};
    const float r = upright_ ? 0.0f : e.Rotation() * kDegToRad;
    const float c = std::fabs(std::cos(r));
    const float s = std::fabs(std::sin(r));
    // The upright box around a turned one: halves of 2 by 1 become 1 by 2 at 90 degrees and about
    // 2.12 by 2.12 at 45.
    const Vec2 extent{half.x * c + half.y * s, half.x * s + half.y * c};
    return {center - extent, center + extent};
}

}  // namespace engine
