#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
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
            const auto* component = dynamic_cast<const Component*>(target);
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
    // entities count. The answers are kept until the scene's entities or components change
    // (added, moved, activated or deactivated, destroyed), so asking again is cheap.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        ++typeLookups_;
        KeptLookup& kept = Kept<T>(includeInactive);
        if (kept.version == structureVersion_) {
            // Every change that can alter a lookup moves the version on; an answer that
            // differs from a fresh one means a change that forgot to.
            assert(kept.First() == static_cast<void*>(FirstObjectOfType<T>(includeInactive)));
            return static_cast<T*>(kept.First());
        }
        T* first = FirstObjectOfType<T>(includeInactive);
        kept.found.clear();
        if (first)
            kept.found.push_back(static_cast<void*>(first));
        kept.complete = first == nullptr;
        kept.version = structureVersion_;
        return first;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        KeptLookup& kept = Kept<T>(includeInactive);
        if (kept.version == structureVersion_ && kept.complete) {
            assert(kept.found == Erased(AllObjectsOfType<T>(includeInactive)));
            std::vector<T*> typed;
            typed.reserve(kept.found.size());
            for (void* t : kept.found)
                typed.push_back(static_cast<T*>(t));
            return typed;
        }
        std::vector<T*> found = AllObjectsOfType<T>(includeInactive);
        kept.found = Erased(found);
        kept.complete = true;
        kept.version = structureVersion_;
        return found;
    }
    Entity* FindWithTag(std::string_view tag) const;
    Entity* Find(std::string_view name) const;
    // How many times FindObjectOfType has been asked, kept answers included. The one
    // instance of a service (the turn manager, the camera, the level controller) is handed
    // to the components that use it when the scene is built, or found once at creation;
    // tests read this to hold the frame, the moves and the contacts to those handles.
    std::uint64_t TypeLookups() const { return typeLookups_; }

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
    // Entities or components came, went, moved or changed activity: the kept lookups are
    // out of date, and so may be the live components.
    void StructureChanged() {
        ++structureVersion_;
        ++liveVersion_;
    }

    // Depth-first like Walk, over the active entities only: an inactive entity's
    // descendants are inactive too.
    template <class Visit>
    static bool WalkActive(Entity& entity, Visit& visit) {
        if (!entity.activeSelf_)
            return true;
        if (!visit(entity))
            return false;
        for (std::size_t i = 0; i < entity.children_.size(); ++i) {
            if (!WalkActive(*entity.children_[i], visit))
                return false;
        }
        return true;
    }
    template <class Visit>
    void WalkEntities(bool includeInactive, Visit&& visit) const {
        for (std::size_t i = 0; i < roots_.size(); ++i) {
            if (!(includeInactive ? Walk(*roots_[i], visit) : WalkActive(*roots_[i], visit)))
                return;
        }
    }
    template <class T>
    T* FirstObjectOfType(bool includeInactive) const {
        T* found = nullptr;
        WalkEntities(includeInactive, [&](Entity& e) {
            found = e.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> AllObjectsOfType(bool includeInactive) const {
        std::vector<T*> found;
        WalkEntities(includeInactive, [&](Entity& e) {
            for (const auto& c : e.components_) {
                if (c->markedForDestruction_)
                    continue;
                if (auto* t = dynamic_cast<T*>(c.get()))
                    found.push_back(t);
            }
            return true;
        });
        return found;
    }
    template <class T>
    static std::vector<void*> Erased(const std::vector<T*>& typed) {
        return {typed.begin(), typed.end()};
    }
    // What a lookup found, valid while the structure version is the same: every component
    // of the type, or only the first when the lookup asked for no more (then complete is
    // false unless there was none).
    struct KeptLookup {
        std::uint64_t version = 0;
        std::vector<void*> found;
        bool complete = false;
        void* First() const { return found.empty() ? nullptr : found.front(); }
    };
    template <class T>
    KeptLookup& Kept(bool includeInactive) const {
        return keptLookups_[includeInactive ? 1 : 0][&typeid(T)];
    }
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
    // By whether inactive entities count, then by the type asked for.
    mutable std::unordered_map<const std::type_info*, KeptLookup> keptLookups_[2];
    mutable std::uint64_t typeLookups_ = 0;
    std::uint64_t structureVersion_ = 1;
    std::uint64_t liveVersion_ = 1;
    std::uint64_t liveListVersion_ = 0;
    std::shared_ptr<std::vector<Component*>> liveList_;
};

}  // namespace engine
