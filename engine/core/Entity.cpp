/*
 * Keeps an entity tree consistent while it is switched on and off, given components, reparented
 * and moved. Activation changes run down the tree through PropagateActivation; it and Attach both
 * bring components to life through Awaken, while components attached during a scene batch are
 * queued with the scene instead. Placement is lazy: setters store local values and mark the
 * subtree stale, and UpdateWorld recomputes on the next read.
 */
#include "engine/core/Entity.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

Entity::Entity(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Entity::~Entity() = default;

bool Entity::ActiveInHierarchy() const {
    for (const Entity* e = this; e; e = e->parent_) {
        if (!e->activeSelf_)
            return false;
    }
    return true;
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // The state is compared before and after because the flag alone does not decide: under an
    // inactive parent, switching it changes nothing below and no hooks run.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    scene_->StructureChanged();
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive)
        PropagateActivation(nowActive);
}

void Entity::PropagateActivation(bool becameActive) {
    // Components may add or remove siblings from their hooks; work on a snapshot.
    auto components = components_;
    for (auto& c : components) {
        if (c->markedForDestruction_)
            continue;
        if (becameActive) {
            // During a batch, a component that has not had OnCreate is passed over; one attached
            // in the batch is already in the scene's queue.
            if (scene_->batchDepth_ == 0 || c->created_)
                Awaken(*c);
        } else if (c->enableCalled_) {
            // Cleared before the hook, so a deactivation nested inside OnDisable cannot call it a
            // second time.
            c->enableCalled_ = false;
            scene_->LiveComponentsChanged();
            c->OnDisable();
        }
    }
    auto children = children_;
    for (auto& child : children) {
        // A child that is itself switched off was inactive before and stays so, and with it its
        // whole subtree.
        if (child->activeSelf_)
            child->PropagateActivation(becameActive);
    }
}

void Entity::Attach(std::shared_ptr<Component> component) {
    Component& c = *component;
    c.entity_ = this;
    // Stored before the move below empties `component`; `c` stays valid because components_ then
    // owns the object.
    c.self_ = component;
    components_.push_back(std::move(component));
    scene_->StructureChanged();
    if (scene_->batchDepth_ > 0) {
        scene_->QueueAwaken(c);
    } else if (ActiveInHierarchy()) {
        Awaken(c);
    }
}

void Entity::Awaken(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
    }
    // Checked after OnCreate, since that hook may have disabled the component, marked it for
    // destruction or deactivated the entity.
    if (c.enabled_ && !c.enableCalled_ && !c.markedForDestruction_ && ActiveInHierarchy()) {
        c.enableCalled_ = true;
        scene_->LiveComponentsChanged();
        c.OnEnable();
        if (!c.started_)
            scene_->QueueStart(c);
    }
}

void Entity::RemoveComponent(Component& component) {
    scene_->Destroy(component);
}

Entity* Entity::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name && !child->markedForDestruction_)
            return child.get();
    }
    return nullptr;
}

bool Entity::IsDescendantOf(const Entity& ancestor) const {
    // Starts at the parent, so an entity is not its own descendant; SetParent tests that case
    // separately.
    for (const Entity* e = parent_; e; e = e->parent_) {
        if (e == &ancestor)
            return true;
    }
    return false;
}

void Entity::SetParent(Entity* parent, bool keepWorldPlacement) {
    // Moving under itself or a descendant would close a cycle, and the walks up through parent_
    // would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(*this)))
        return;
    // Read before the parent changes, because both values are derived from it.
    const Vec3 worldPosition = Position();
    const float worldRotation = Rotation();
    const bool wasActive = ActiveInHierarchy();

    auto& oldSiblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(oldSiblings.begin(), oldSiblings.end(),
                           [this](const auto& e) { return e.get() == this; });
    // Holds ownership across the erase, which could otherwise destroy this entity.
    std::shared_ptr<Entity> self = *it;
    oldSiblings.erase(it);
    parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(std::move(self));
    scene_->StructureChanged();
    PlacementChanged();

    // Scale is not restored, so the entity's world size can still change with its new parent.
    if (keepWorldPlacement) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive)
        PropagateActivation(nowActive);
}

void Entity::PlacementChanged() {
    if (worldStale_)
        return;  // so are all its descendants
    worldStale_ = true;
    for (auto& child : children_)
        child->PlacementChanged();
}

void Entity::UpdateWorld() const {
    const Vec2 own{localScale_.x, localScale_.y};
    if (!parent_) {
        world_ = {localPosition_, localRotation_, own};
    } else {
        // Brings stale ancestors up to date first. With a parent at (10, 0), rotated 90 degrees
        // and scaled by 2, local (1, 0) scales to (2, 0), turns to (0, 2) and lands at (10, 2).
        const WorldPlacement& p = parent_->World();
        const Vec2 offset =
            p.position.XY() +
            Rotate({localPosition_.x * p.scale.x, localPosition_.y * p.scale.y}, p.rotation);
        world_.position = {offset.x, offset.y, p.position.z + localPosition_.z};
        world_.rotation = p.rotation + localRotation_;
        world_.scale = {p.scale.x * own.x, p.scale.y * own.y};
    }
    worldStale_ = false;
    ++worldStamp_;
}

void Entity::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    PlacementChanged();
}
void Entity::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    PlacementChanged();
}
void Entity::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    PlacementChanged();
}

void Entity::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    const Vec2 p = parent_->InverseTransformPoint(world.XY());
    // z is only ever added along the tree, neither scaled nor rotated, so a subtraction undoes it.
    SetLocalPosition({p.x, p.y, world.z - parent_->Position().z});
}

void Entity::SetRotation(float worldDegrees) {
    SetLocalRotation(parent_ ? worldDegrees - parent_->Rotation() : worldDegrees);
}

Vec2 Entity::TransformPoint(Vec2 local) const {
    const Vec2 s = LossyScale();
    return Position().XY() + Rotate({local.x * s.x, local.y * s.y}, Rotation());
}

// Undoes TransformPoint in reverse order: position, rotation, then scale. An axis with zero scale
// cannot be inverted and yields 0.
Vec2 Entity::InverseTransformPoint(Vec2 world) const {
    const Vec2 s = LossyScale();
    const Vec2 r = Rotate(world - Position().XY(), -Rotation());
    return {s.x != 0 ? r.x / s.x : 0.0f, s.y != 0 ? r.y / s.y : 0.0f};
}

// Only repoints scene_ throughout the subtree; the lists that own the entities are left untouched.
void Entity::MoveToScene(Scene& scene) {
    scene_ = &scene;
    for (auto& child : children_)
        child->MoveToScene(scene);
}

}  // namespace engine
