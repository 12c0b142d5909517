#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
class Collider;

// The 2D physics world of the engine. Bodies and colliders register themselves when they
// are enabled. Step() first brings the physics world up to date with the entities
// (placements set by game code, colliders added, moved or resized), steps it, then
// writes the positions of moving bodies back to their entities. Contact and overlap
// begin and end are queued as they happen and handed to the components by
// DispatchEvents(), in the order in which they happened.
class PhysicsWorld {
  public:
    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    void Step(float seconds);
    void DispatchEvents();
    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;

    // Called by the components.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void UpdateBody(Rigidbody& body);  // type, mass, damping, rotation, continuity
    Vec2 Velocity(const Rigidbody& body) const;
    void SetVelocity(Rigidbody& body, Vec2 velocity);
    void AddForce(Rigidbody& body, Vec2 force);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void UpdateCollider(Collider& collider);  // solid or trigger changed

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
