#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody;

// A collision shape. Solid colliders stop moving bodies and report contacts; trigger
// areas only report overlaps. A collider belongs to the body of the nearest enabled
// Rigidbody on its entity or an ancestor; without one it is static.
class Collider : public Component {
  public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // The world-space box the collider covers now.
    virtual Bounds GetBounds() const = 0;
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    std::uint64_t PhysicsId() const { return physicsId_; }

  private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    std::uint64_t physicsId_ = 0;
};

class BoxCollider : public ComponentBase<BoxCollider, Collider> {
  public:
    BoxCollider() = default;
    explicit BoxCollider(Vec2 size, bool trigger = false);

    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    Vec2 Offset() const { return offset_; }
    // An upright box keeps to the world axes however its entity is turned: a square
    // piece shown turned still covers just its own square.
    bool Upright() const { return upright_; }
    void SetUpright(bool upright) { upright_ = upright; }
    // A box that keeps its size covers the same area however its entity is scaled: a
    // piece that pulses or shrinks on screen still stops others at the edge of its square.
    bool KeepsSize() const { return keepsSize_; }
    void SetKeepsSize(bool keeps) { keepsSize_ = keeps; }

    Bounds GetBounds() const override;

  private:
    Vec2 size_{1, 1};
    Vec2 offset_{};
    bool upright_ = false;
    bool keepsSize_ = false;
};

// One side of a contact between two solid colliders, as seen from `collider`.
struct Collision {
    Collider* collider = nullptr;       // the receiver's own collider
    Collider* otherCollider = nullptr;  // what it touched
    Vec2 point{};                       // a world point of the contact
    Vec2 normal{};                      // unit normal pointing from `collider` to the other
    Entity& OtherEntity() const { return otherCollider->GetEntity(); }
};

}  // namespace engine
