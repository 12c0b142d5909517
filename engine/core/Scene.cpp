/*
 * Owns a forest of entities and carries their components from creation to removal. New components
 * wait in one queue to be awakened and in another to be started. Destroy only sets marks, which
 * RemoveMarked acts on later, while DestroyAll tears down at once. Two counters tie this together:
 * a change to the tree must move structureVersion_ and liveVersion_ on, or the kept lookups and
 * the kept live list would go on giving old answers.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    std::vector<std::shared_ptr<Entity>> none;
    DestroyAll(false, none);
}

Entity& Scene::CreateEntity(std::string name, Entity* parent) {
    StructureChanged();
    auto entity = std::make_shared<Entity>(*this, std::move(name));
    Entity& ref = *entity;
    if (parent) {
        entity->parent_ = parent;
        parent->children_.push_back(std::move(entity));
    } else {
        roots_.push_back(std::move(entity));
    }
    return ref;
}

Entity& Scene::Instantiate(const Template& recipe, std::string name, Entity* parent,
                           Vec3 localPosition) {
    // If a caller already has a batch open, this one ends without awakening anything and the new
    // components wait for the outer one.
    Batch batch(*this);
    Entity& root = CreateEntity(std::move(name), parent);
    root.SetLocalPosition(localPosition);
    if (recipe)
        recipe(root);
    return root;
}

// Copies a parent before its children and notes each original with its copy in remap; the clones'
// own references still point at the originals until Copy has gone through them.
Entity& Scene::CloneTree(const Entity& source, Entity* parent, ReferenceRemap& remap,
                         std::vector<Component*>& clones) {
    Entity& copy = CreateEntity(source.Name(), parent);
    copy.SetTag(source.Tag());
    copy.SetLocalPosition(source.LocalPosition());
    copy.SetLocalRotation(source.LocalRotation());
    copy.SetLocalScale(source.LocalScale());
    if (!source.ActiveSelf())
        copy.SetActive(false);
    copy.SetSurvivesSceneLoad(source.SurvivesSceneLoad());
    remap.entities_[&source] = copy.shared_from_this();
    for (const auto& component : source.Components()) {
        if (component->IsMarkedForDestruction())
            continue;
        auto clone = component->Clone();
        remap.components_[component.get()] = clone;
        clones.push_back(clone.get());
        copy.Attach(std::move(clone));
    }
    for (const auto& child : source.Children()) {
        if (child->IsMarkedForDestruction())
            continue;
        CloneTree(*child, &copy, remap, clones);
    }
    return copy;
}

Entity& Scene::Copy(const Entity& original, Entity* parent) {
    Batch batch(*this);
    ReferenceRemap remap;
    std::vector<Component*> clones;
    Entity& copy = CloneTree(original, parent, remap, clones);
    // Waits until the whole tree is cloned: a component on the first child may refer to the
    // second, whose copy would not be in remap any earlier.
    for (Component* clone : clones)
        clone->RemapReferences(remap);
    return copy;
}

void Scene::Destroy(Entity& entity) {
    if (entity.markedForDestruction_)
        return;
    // Marks the whole subtree now, since the live list tests each component's own flag and not
    // those of its ancestors.
    entity.VisitTree([](const Entity& e) {
        auto& mutableEntity = const_cast<Entity&>(e);
        mutableEntity.markedForDestruction_ = true;
        for (auto& c : mutableEntity.components_)
            c->markedForDestruction_ = true;
        return true;
    });
    hasMarked_ = true;
    StructureChanged();
}

void Scene::Destroy(Component& component) {
    component.markedForDestruction_ = true;
    hasMarked_ = true;
    StructureChanged();
}

std::vector<Component*> Scene::CollectLiveComponents() const {
    std::vector<Component*> live;
    WalkEntities(false, [&](Entity& e) {
        for (auto& c : e.components_) {
            if (c->enableCalled_ && c->started_ && !c->markedForDestruction_)
                live.push_back(c.get());
        }
        return true;
    });
    return live;
}

std::shared_ptr<const std::vector<Component*>> Scene::LiveComponents() {
    if (liveList_ && liveListVersion_ == liveVersion_) {
        // Every change that can alter the list moves the version on; a list that differs
        // from a fresh one means a change that forgot to.
        assert(*liveList_ == CollectLiveComponents());
        return liveList_;
    }
    // A use count of 1 means that only the scene holds the list, so its storage can be filled
    // again. Otherwise a caller may still be going through it, and a new vector leaves that one
    // untouched.
    if (liveList_ && liveList_.use_count() == 1) {
        *liveList_ = CollectLiveComponents();
    } else {
        liveList_ = std::make_shared<std::vector<Component*>>(CollectLiveComponents());
    }
    liveListVersion_ = liveVersion_;
    return liveList_;
}

Entity* Scene::FindWithTag(std::string_view tag) const {
    Entity* found = nullptr;
    WalkEntities(false, [&](Entity& e) {
        if (e.Tag() == tag)
            found = &e;
        return found == nullptr;
    });
    return found;
}

Entity* Scene::Find(std::string_view name) const {
    Entity* found = nullptr;
    WalkEntities(false, [&](Entity& e) {
        if (e.Name() == name)
            found = &e;
        return found == nullptr;
    });
    return found;
}

void Scene::QueueAwaken(Component& component) {
    pendingAwaken_.push_back(HandleTo(&component));
}

void Scene::AwakenPending() {
    // Moved aside because hooks may build more entities and so lead back in here; the nested call
    // then sees only the newer entries.
    auto pending = std::move(pendingAwaken_);
    pendingAwaken_.clear();
    for (auto& handle : pending) {
        Component* c = handle.Get();
        if (c && c->entity_->ActiveInHierarchy())
            c->entity_->Awaken(*c);
    }
}

void Scene::QueueStart(Component& component) {
    pendingStart_.push_back(HandleTo(&component));
}

// Goes round until the queue is empty, so a component queued by another's OnStart gets its turn in
// the same call. Entries that fail the check are dropped, not queued again.
void Scene::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& handle : pending) {
            Component* c = handle.Get();
            if (!c || c->started_ || c->markedForDestruction_ || !c->IsActiveAndEnabled())
                continue;
            // Set before the hook, so a component queued twice starts once and can already count
            // as live during its own OnStart.
            c->started_ = true;
            LiveComponentsChanged();
            c->OnStart();
        }
    }
}

void Scene::TearDown(Entity& entity) {
    // Exactly the reverse of creation: later entities, children and components often hold
    // on to earlier ones (a block to its controller's events), so those earlier ones must
    // still be whole while the later ones let go. Snapshots, because hooks may add more.
    std::vector<std::shared_ptr<Entity>> order;
    entity.VisitTree([&](const Entity& e) {
        order.push_back(const_cast<Entity&>(e).shared_from_this());
        return true;
    });
    LiveComponentsChanged();
    for (auto e = order.rbegin(); e != order.rend(); ++e) {
        // The copy shares ownership, so each component stays alive until its hooks are done, even
        // if one of them takes components off the entity.
        auto components = (*e)->components_;
        for (auto c = components.rbegin(); c != components.rend(); ++c) {
            if ((*c)->enableCalled_) {
                (*c)->enableCalled_ = false;
                (*c)->OnDisable();
            }
            if ((*c)->created_)
                (*c)->OnDestroy();
            (*c)->StopAllSequences();
        }
    }
}

void Scene::RemoveMarked() {
    while (hasMarked_) {
        // Cleared first: a Destroy made by a hook below sets it again and brings another round.
        hasMarked_ = false;
        StructureChanged();
        std::vector<std::shared_ptr<Entity>> doomed;
        std::vector<std::shared_ptr<Component>> doomedComponents;
        VisitEntities([&](Entity& e) {
            // The components of a doomed entity are left to TearDown; listing them here as well
            // would call their OnDestroy twice.
            if (e.markedForDestruction_) {
                doomed.push_back(e.shared_from_this());
                return true;
            }
            for (auto& c : e.components_) {
                if (c->markedForDestruction_)
                    doomedComponents.push_back(c);
            }
            return true;
        });
        for (auto& c : doomedComponents) {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            if (c->created_)
                c->OnDestroy();
            c->StopAllSequences();
            std::erase(c->entity_->components_, c);
        }
        // Children of a doomed entity are doomed too; tear down only the topmost ones.
        std::erase_if(
            doomed, [](const auto& e) { return e->parent_ && e->parent_->markedForDestruction_; });
        for (auto e = doomed.rbegin(); e != doomed.rend(); ++e)
            TearDown(**e);
        for (auto& e : doomed) {
            auto& siblings = e->parent_ ? e->parent_->children_ : roots_;
            std::erase(siblings, e);
            e->parent_ = nullptr;
            e->PlacementChanged();
        }
        // Hooks may have filled the kept lookups again while the doomed entities were still in the
        // tree, so those answers must lapse too.
        StructureChanged();
    }
}

void Scene::DestroyAll(bool keepSurvivors, std::vector<std::shared_ptr<Entity>>& survivors) {
    std::vector<std::shared_ptr<Entity>> doomed;
    // Only a root's own flag counts: a child set to survive still goes down with a doomed root.
    for (auto& root : roots_) {
        if (keepSurvivors && root->survivesSceneLoad_ && !root->markedForDestruction_) {
            survivors.push_back(root);
        } else {
            doomed.push_back(root);
        }
    }
    // Emptied before the hooks run, so a search made from one finds neither the doomed trees nor
    // the survivors.
    roots_.clear();
    StructureChanged();
    for (auto e = doomed.rbegin(); e != doomed.rend(); ++e)
        TearDown(**e);
    // Released only now, so a hook in one tree could still reach entities of another.
    doomed.clear();
}

}  // namespace engine
