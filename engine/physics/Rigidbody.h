#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class BodyType { Static, Dynamic, Kinematic };

// A rigid body in the physics world. No gravity acts on it. Colliders on this entity,
// and on descendants that have no body of their own, move with it. The type may be
// switched at any time outside a physics step; switching ends the body's contacts at once
// (the ends are reported after the next step, in order with everything else).
class Rigidbody : public ComponentBase<Rigidbody> {
  public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    BodyType Type() const { return type_; }
    void SetType(BodyType type);
    bool IsStatic() const { return type_ == BodyType::Static; }

    float Mass() const { return mass_; }
    void SetMass(float mass);
    float LinearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Continuous collision against other moving bodies too, for fast movers.
    bool Continuous() const { return continuous_; }
    void SetContinuous(bool continuous);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // A force applied over the next physics step (cleared after it).
    void AddForce(Vec2 force);

    void OnEnable() override;
    void OnDisable() override;

    std::uint64_t PhysicsId() const { return physicsId_; }

  private:
    friend class PhysicsWorld;
    BodyType type_ = BodyType::Static;
    float mass_ = 1;
    float linearDamping_ = 0;
    bool freezeRotation_ = true;
    bool continuous_ = false;
    std::uint64_t physicsId_ = 0;
};

}  // namespace engine
