#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

// A node of a scene: name, tag, active flag, ordered children, a local placement
// relative to its parent and the components attached to it. Entities are owned by their
// parent (root entities by the scene) and are removed only at the end of a frame.
class Entity : public std::enable_shared_from_this<Entity> {
  public:
    Entity(Scene& scene, std::string name);
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Root entities marked so are moved into the next scene instead of being destroyed.
    void SetSurvivesSceneLoad(bool survives) { survivesSceneLoad_ = survives; }
    bool SurvivesSceneLoad() const { return survivesSceneLoad_; }
    bool IsMarkedForDestruction() const { return markedForDestruction_; }

    Scene& GetScene() const { return *scene_; }
    Entity* Parent() const { return parent_; }
    const std::vector<std::shared_ptr<Entity>>& Children() const { return children_; }
    // The direct child with exactly this name, or none.
    Entity* FindChild(std::string_view name) const;
    bool IsDescendantOf(const Entity& ancestor) const;
    // Moves the entity under `parent` (nullptr: a root of the scene), at the end of its
    // children. With keepWorldPlacement the entity stays where it is on screen.
    void SetParent(Entity* parent, bool keepWorldPlacement = true);

    // Placement. Rotation is in degrees, counter-clockwise; world values combine the
    // parents' scale, rotation and position in that order.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const { return World().position; }
    void SetPosition(Vec3 world);
    float Rotation() const { return World().rotation; }
    void SetRotation(float worldDegrees);
    Vec2 LossyScale() const { return World().scale; }
    // Moves on whenever the world placement may have changed (this entity or an ancestor
    // placed anew): the same number means the same position, rotation and scale.
    std::uint64_t PlacementStamp() const {
        World();
        return worldStamp_;
    }

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 local) const { return Rotate(local, Rotation()); }
    Vec2 InverseTransformDirection(Vec2 world) const { return Rotate(world, -Rotation()); }

    // Components. AddComponent runs OnCreate and OnEnable at once, unless the entity is
    // part of a tree still being built or is inactive; then they run when that ends.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    void RemoveComponent(Component& component);  // at the end of the frame
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->markedForDestruction_)
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->markedForDestruction_)
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        }
        return found;
    }
    // This entity first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree([&](const Entity& e) {
            if (!found && (includeInactive || e.ActiveInHierarchy()))
                found = e.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitTree([&](const Entity& e) {
            if (includeInactive || e.ActiveInHierarchy()) {
                for (T* t : e.GetComponents<T>())
                    found.push_back(t);
            }
            return true;
        });
        return found;
    }

    // Depth-first over this entity and its descendants; the visitor (bool(const Entity&))
    // returns false to stop.
    template <class Visit>
    bool VisitTree(Visit&& visit) const {
        return WalkTree(visit);
    }

  private:
    friend class Scene;
    friend class Engine;
    friend class Component;

    template <class Visit>
    bool WalkTree(Visit& visit) const {
        if (!visit(*this))
            return false;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (!children_[i]->WalkTree(visit))
                return false;
        }
        return true;
    }
    // The placement in the world, kept until this entity or an ancestor is placed anew.
    struct WorldPlacement {
        Vec3 position;
        float rotation = 0;
        Vec2 scale;
    };
    const WorldPlacement& World() const {
        if (worldStale_)
            UpdateWorld();
        return world_;
    }
    void UpdateWorld() const;
    // Marks the world placement of this entity and of its descendants stale.
    void PlacementChanged();

    void Attach(std::shared_ptr<Component> component);
    void Awaken(Component& component);
    void PropagateActivation(bool becameActive);
    void MoveToScene(Scene& scene);

    Scene* scene_;
    Entity* parent_ = nullptr;
    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool survivesSceneLoad_ = false;
    bool markedForDestruction_ = false;
    std::vector<std::shared_ptr<Entity>> children_;
    std::vector<std::shared_ptr<Component>> components_;

    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    // A stale entity's descendants are all stale too: bringing one up to date brings its
    // ancestors up to date first.
    mutable WorldPlacement world_;
    mutable bool worldStale_ = true;
    mutable std::uint64_t worldStamp_ = 0;
};

inline Handle<Entity> HandleTo(Entity* entity) {
    return entity ? Handle<Entity>(entity->shared_from_this()) : Handle<Entity>();
}

template <class T>
T* Component::GetComponent() const {
    return entity_->GetComponent<T>();
}

}  // namespace engine
