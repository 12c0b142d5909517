/*
 * Keeps the body's settings in the component and forwards them to the physics world while
 * physicsId_ is nonzero. Enabling and disabling register and unregister the body. Settings changed
 * at id 0 are just stored, while velocity and force live in the physics world alone.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"

namespace engine {

// physicsId_ is left out and starts at 0, so the copy never addresses the original's body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentBase<Rigidbody>(other),
      type_(other.type_),
      mass_(other.mass_),
      linearDamping_(other.linearDamping_),
      freezeRotation_(other.freezeRotation_),
      continuous_(other.continuous_) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    GetEngine().Physics().AddBody(*this);
}
void Rigidbody::OnDisable() {
    GetEngine().Physics().RemoveBody(*this);
}

void Rigidbody::SetType(BodyType type) {
    type_ = type;
    // Stored before this call because UpdateBody receives only the component, not the new value.
    if (physicsId_)
        GetEngine().Physics().UpdateBody(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    if (physicsId_)
        GetEngine().Physics().UpdateBody(*this);
}

void Rigidbody::SetLinearDamping(float damping) {
    linearDamping_ = damping;
    if (physicsId_)
        GetEngine().Physics().UpdateBody(*this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (physicsId_)
        GetEngine().Physics().UpdateBody(*this);
}

void Rigidbody::SetContinuous(bool continuous) {
    continuous_ = continuous;
    if (physicsId_)
        GetEngine().Physics().UpdateBody(*this);
}

Vec2 Rigidbody::Velocity() const {
    return physicsId_ ? GetEngine().Physics().Velocity(*this) : Vec2{};
}

void Rigidbody::SetVelocity(Vec2 velocity) {
    // With no registered body the velocity is dropped, not kept for later.
    if (physicsId_)
        GetEngine().Physics().SetVelocity(*this, velocity);
}

void Rigidbody::AddForce(Vec2 force) {
    if (physicsId_)
        GetEngine().Physics().AddForce(*this, force);
}

}  // namespace engine
