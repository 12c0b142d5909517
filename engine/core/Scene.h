#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Entity.h"

namespace engine {

class Engine;

// A recipe that builds an entity tree under `root` (named, placed and parented by the
// caller). Components added while the recipe runs get their OnCreate once it is done.
using Template = std::function<void(Entity& root)>;

// Maps what a copied tree pointed at to its copies; components call it on every handle
// they hold from their RemapReferences.
class ReferenceRemap {
  public:
    template <class T>
    void operator()(Handle<T>& handle) const {
        T* target = handle.Get();
        if (!target)
            return;
        if constexpr (std::is_same_v<T, Entity>) {
            auto it = entities_.find(target);
            if (it != entities_.end())
                handle = Handle<T>(it->second);
        } else {
            auto* component = dynamic_cast<Component*>(target);
            auto it = components_.find(component);
            if (it != components_.end())
                handle = Handle<T>(std::dynamic_pointer_cast<T>(it->second));
        }
    }

  private:
    friend class Scene;
    std::unordered_map<const Entity*, std::shared_ptr<Entity>> entities_;
    std::unordered_map<const Component*, std::shared_ptr<Component>> components_;
};

class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& GetEngine() const { return *engine_; }
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }

    // A new, empty, active entity at the end of `parent`'s children (or of the roots).
    Entity& CreateEntity(std::string name, Entity* parent = nullptr);
    // Builds an entity from a template, then creates and enables its components.
    Entity& Instantiate(const Template& recipe, std::string name, Entity* parent = nullptr,
                        Vec3 localPosition = {});
    // Copies a live entity with its children and the current state of every component;
    // references that pointed into the original tree point into the copy.
    Entity& Copy(const Entity& original, Entity* parent);

    // Removal happens at the end of the frame.
    void Destroy(Entity& entity);
    void Destroy(Component& component);

    // Everything built inside a batch is awakened together when the outermost batch
    // ends: OnCreate for every component in build order, each followed by its OnEnable.
    class Batch {
      public:
        explicit Batch(Scene& scene) : scene_(scene) { ++scene_.batchDepth_; }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch() {
            if (--scene_.batchDepth_ == 0)
                scene_.AwakenPending();
        }

      private:
        Scene& scene_;
    };

    const std::vector<std::shared_ptr<Entity>>& Roots() const { return roots_; }
    // Depth-first over the roots in creation order, children in order; stops when the
    // visitor (bool(Entity&)) returns false. Entities added while it runs are visited when
    // the walk reaches their place.
    template <class Visit>
    void VisitEntities(Visit&& visit) const {
        for (std::size_t i = 0; i < roots_.size(); ++i) {
            if (!Walk(*roots_[i], visit))
                return;
        }
    }

    // The components that take part in the frame: started, enabled (OnEnable called), not
    // marked for destruction, on an active entity, in enumeration order. The list is kept
    // from frame to frame and made again only after something that may change it: an
    // entity or component added, moved, activated, enabled, started or destroyed. The list
    // handed out stays as it is while it is held, whatever happens in the scene meanwhile.
    std::shared_ptr<const std::vector<Component*>> LiveComponents();
    // Changes whenever the list of live components may have changed.
    std::uint64_t LiveVersion() const { return liveVersion_; }

    // Lookups in enumeration order. Without includeInactive only components on active
    // entities count.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitEntities([&](Entity& e) {
            if (includeInactive || e.ActiveInHierarchy())
                found = e.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitEntities([&](Entity& e) {
            if (includeInactive || e.ActiveInHierarchy()) {
                for (T* t : e.GetComponents<T>())
                    found.push_back(t);
            }
            return true;
        });
        return found;
    }
    Entity* FindWithTag(std::string_view tag) const;
    Entity* Find(std::string_view name) const;

  private:
    friend class Entity;
    friend class Engine;
    friend class Component;

    template <class Visit>
    static bool Walk(Entity& entity, Visit& visit) {
        if (!visit(entity))
            return false;
        for (std::size_t i = 0; i < entity.children_.size(); ++i) {
            if (!Walk(*entity.children_[i], visit))
                return false;
        }
        return true;
    }
    void LiveComponentsChanged() { ++liveVersion_; }
    std::vector<Component*> CollectLiveComponents() const;

    Entity& CloneTree(const Entity& source, Entity* parent, ReferenceRemap& remap,
                      std::vector<Component*>& clones);
    void QueueAwaken(Component& component);
    void AwakenPending();
    void QueueStart(Component& component);
    void RunPendingStarts();
    void RemoveMarked();
    void DestroyAll(bool keepSurvivors, std::vector<std::shared_ptr<Entity>>& survivors);
    void TearDown(Entity& entity);

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::shared_ptr<Entity>> roots_;
    int batchDepth_ = 0;
    std::vector<Handle<Component>> pendingAwaken_;
    std::vector<Handle<Component>> pendingStart_;
    bool hasMarked_ = false;
    std::uint64_t liveVersion_ = 1;
    std::uint64_t liveListVersion_ = 0;
    std::shared_ptr<std::vector<Component*>> liveList_;
};

}  // namespace engine
