#pragma once

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/sequence/Sequence.h"

namespace engine {

class Entity;
class Scene;
class Engine;
class Collider;
struct Collision;
class ReferenceRemap;

// Base of everything attached to an entity. The engine calls the hooks:
//   OnCreate       once, when the component first sits on an active entity (after the
//                  whole tree of a template or copy has been built)
//   OnEnable / OnDisable  whenever it becomes active and enabled, or stops being so
//   OnStart        once, before its first frame tick
//   OnPhysicsStep  before every physics step
//   OnFrameTick    once per frame
//   OnScreenChanged  at the start of a frame whose screen differs from the last frame's
//                  (its size in pixels, its density or its safe area: a window resized,
//                  a phone turned, a page zoomed), before the interface takes the input;
//                  whatever was laid out from the screen lays itself out again here
//   OnTriggerEnter/Exit, OnCollisionEnter/Exit  after the physics step that caused them,
//                  for colliders on this component's own entity
//   OnDestroy      when the entity or the component is removed
class Component {
  public:
    Component() = default;
    // Copying a live entity copies its components' settings and state, never their
    // place in the scene or their running sequences.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Entity& GetEntity() const { return *entity_; }
    Scene& GetScene() const;
    Engine& GetEngine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsMarkedForDestruction() const { return markedForDestruction_; }

    template <class T>
    T* GetComponent() const;

    // Runs the sequence at once up to its first wait. It stops when this component is
    // destroyed, when its scene is replaced, or through the returned handle.
    SequenceHandle StartSequence(Sequence sequence);
    void StopAllSequences() { sequences_.StopAll(); }
    std::size_t RunningSequenceCount() const { return sequences_.Count(); }

    std::shared_ptr<Component> Self() const { return self_.lock(); }

    // Copies the component with its current state; remapping of references into the
    // copied tree happens afterwards through RemapReferences.
    virtual std::shared_ptr<Component> Clone() const = 0;
    virtual void RemapReferences(ReferenceRemap&) {}

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrameTick() {}
    virtual void OnScreenChanged() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnDestroy() {}

  private:
    friend class Entity;
    friend class Scene;
    friend class Engine;

    Entity* entity_ = nullptr;
    std::weak_ptr<Component> self_;
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool markedForDestruction_ = false;
    SequenceOwner sequences_;
};

// Derive components from this to get copying for free:
//     class Block : public ComponentBase<Block> { ... };
// Abstract intermediate classes pass themselves as Base:
//     class Portal : public ComponentBase<Portal, Doorway> { ... };
template <class Derived, class Base = Component>
class ComponentBase : public Base {
  public:
    using Base::Base;
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

// A handle to a component or interface on a component, from a plain pointer.
template <class T>
Handle<T> HandleTo(T* target) {
    if (!target)
        return {};
    if constexpr (std::is_base_of_v<Component, T>) {
        return Handle<T>(std::static_pointer_cast<T>(static_cast<Component*>(target)->Self()));
    } else {
        auto* component = dynamic_cast<Component*>(target);
        return component ? Handle<T>(std::dynamic_pointer_cast<T>(component->Self())) : Handle<T>();
    }
}

// The component's class name without its namespaces ("Block"), for diagnostics.
std::string ShortTypeName(const Component& component);

}  // namespace engine
