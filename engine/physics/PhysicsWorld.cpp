#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Records by id, for ids handed out in increasing order: a slot an id, so that finding,
// adding and removing a record take constant time, and going through them goes in id order
// (the order things were made in, which keeps every step the same from run to run). Slots of
// removed records stay empty until everything before them has gone too. A record stays
// where it is while others come and go.
template <typename Record>
class IdTable {
  public:
    using value_type = std::pair<const std::uint64_t, Record>;

    // Holds a slot index counted from the front of the deque. An erase that drops front slots
    // shifts those indices, so iterators obtained earlier must not be used after it.
    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = IdTable::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = value_type*;
        using reference = value_type&;

        iterator() = default;
        iterator(IdTable* table, std::size_t slot) : table_(table), slot_(slot) { Skip(); }
        reference operator*() const { return *table_->slots_[slot_]; }
        pointer operator->() const { return &*table_->slots_[slot_]; }
        iterator& operator++() {
            ++slot_;
            Skip();
            return *this;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.slot_ == b.slot_; }

      private:
        friend class IdTable;
        // Stops at the slot count, the position end() holds, so a walk whose last slots are empty
        // still compares equal to end().
        void Skip() {
            while (slot_ < table_->slots_.size() && !table_->slots_[slot_])
                ++slot_;
        }
        IdTable* table_ = nullptr;
        std::size_t slot_ = 0;
    };

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, slots_.size()); }
    std::size_t size() const { return count_; }

    iterator find(std::uint64_t id) {
        // The test against first_ has to come first: the ids are unsigned and the subtraction
        // would wrap. With first_ at 5 and three slots, ids 5 to 7 map to slots 0 to 2.
        if (id < first_ || id - first_ >= slots_.size() || !slots_[id - first_])
            return end();
        return iterator(this, static_cast<std::size_t>(id - first_));
    }
    const Record* Find(std::uint64_t id) const {
        if (id < first_ || id - first_ >= slots_.size() || !slots_[id - first_])
            return nullptr;
        return &slots_[static_cast<std::size_t>(id - first_)]->second;
    }
    Record& at(std::uint64_t id) {
        const iterator it = find(id);
        if (it == end())
            throw std::out_of_range("no physics record with that id");
        return it->second;
    }
    // The record of a new id, above every id the table has held.
    Record& operator[](std::uint64_t id) {
        if (const iterator it = find(id); it != end())
            return it->second;
        // An empty table restarts at the new id, so no slots are spent on the ids before it.
        if (slots_.empty())
            first_ = id;
        // Bodies and colliders draw ids from one counter, so each table sees gaps and fills them
        // with empty slots: with first_ 4 and one slot, id 7 adds slots for 5, 6 and 7.
        while (first_ + slots_.size() <= id)
            slots_.emplace_back();
        auto& slot = slots_[static_cast<std::size_t>(id - first_)];
        slot.emplace(id, Record{});
        ++count_;
        return slot->second;
    }
    void erase(iterator it) {
        slots_[it.slot_].reset();
        --count_;
        // Trims from the front only. With ids 4, 5 and 6, erasing 5 leaves an empty slot; erasing
        // 4 afterwards drops both and moves first_ to 6.
        while (!slots_.empty() && !slots_.front()) {
            slots_.pop_front();
            ++first_;
        }
    }

  private:
    // A deque keeps references to its other elements valid when it grows at the back or shrinks at
    // the front, which lets callers hold a record's address while others are added.
    std::deque<std::optional<value_type>> slots_;
    std::uint64_t first_ = 0;
    std::size_t count_ = 0;
};

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D cannot work with empty boxes; a collider scaled to nothing keeps a speck.
constexpr float kSmallestHalfExtent = 0.0005f;

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            break;
    }
    return b2_staticBody;
}

struct BodyRecord {
    Handle<Rigidbody> rigidbody;
    b2Body* body = nullptr;
    // The pose last exchanged with the entity. A difference from the entity's present pose means
    // something other than the simulation moved it.
    Vec2 syncedPosition{};
    float syncedRotation = 0;
};

// A box in the frame of the body that holds it. The comparison is exact, so the smallest change
// counts as a new shape.
struct ShapeState {
    b2Vec2 center{0, 0};
    b2Vec2 half{0, 0};
    float angle = 0;
    bool operator==(const ShapeState& o) const {
        return center == o.center && half == o.half && angle == o.angle;
    }
};

struct ColliderRecord {
    Handle<Collider> collider;
    // The same collider as a box, or none for any other kind: looked up once, used while
    // the handle says the collider lives.
    BoxCollider* box = nullptr;
    b2Fixture* fixture = nullptr;
    b2Body* body = nullptr;     // the body that holds the fixture
    b2Body* ownBody = nullptr;  // a static body of its own, when no rigid body carries it
    Vec2 ownPosition{};
    float ownRotation = 0;
    ShapeState shape;
    // Which body carried the collider when last looked up, valid while no body came or
    // went (the generation) and the collider's entity has the same ancestors: looking it
    // up afresh costs a component search up the tree on every step.
    std::uint64_t carrierGeneration = 0;
    // 0 stands for no carrying body, which is also a valid answer to remember.
    std::uint64_t carrierId = 0;
    std::array<const Entity*, 8> chain{};
    std::size_t chainLength = 0;
    // What the fixture was last made from: while all of it holds, it is up to date.
    struct Made {
        std::uint64_t carrierId = 0;
        std::uint64_t placement = 0;         // the collider's entity's placement stamp
        std::uint64_t carrierPlacement = 0;  // the carrying body's entity's
        Vec2 size{};
        Vec2 offset{};
        bool upright = false;
        bool keepsSize = false;
        bool operator==(const Made&) const = default;
    };
    std::optional<Made> made;
};

// Holds handles rather than pointers because a collider may be destroyed between the contact and
// its delivery. Point and normal stay zero for triggers and for ends.
struct QueuedEvent {
    bool begin = true;
    bool trigger = false;
    Handle<Collider> a;
    Handle<Collider> b;
    Vec2 point{};
    Vec2 normal{};
};

template <class Hook>
void Notify(Collider& receiver, Hook hook) {
    auto components = receiver.GetEntity().Components();
    for (auto& component : components) {
        // Asked right before each call, so a component that an earlier hook switched off is passed
        // over.
        if (component->IsActiveAndEnabled())
            hook(*component);
    }
}

}  // namespace

// The world keeps a pointer to this object as its listener, so it must stay at one address;
// PhysicsWorld holds it on the heap for its whole life.
struct PhysicsWorld::Impl : b2ContactListener {
    b2World world{b2Vec2(0, 0)};
    // Starts at 1 because 0 means "not registered" in a component's physicsId_ and "no rigid body"
    // in a Box2D body's user data.
    std::uint64_t nextId = 1;
    IdTable<BodyRecord> bodies;
    // Changes whenever a body is added or removed (starts at 1: records start at 0).
    std::uint64_t bodyGeneration = 1;
    IdTable<ColliderRecord> colliders;
    std::vector<QueuedEvent> queue;

    Impl() {
        world.SetContactListener(this);
        // Box2D stops updating contacts between sleeping bodies; without sleep, bodies at rest
        // stay part of every step.
        world.SetAllowSleeping(false);
    }

    // A rigid body's record, found from its Box2D body (whose user data is the record's
    // id); none for the static body of a collider that no rigid body carries.
    BodyRecord* RecordOf(b2Body* body) {
        const auto it = bodies.find(static_cast<std::uint64_t>(body->GetUserData().pointer));
        return it == bodies.end() ? nullptr : &it->second;
    }

    Handle<Collider> ColliderOf(b2Fixture* fixture) const {
        const ColliderRecord* record =
            colliders.Find(static_cast<std::uint64_t>(fixture->GetUserData().pointer));
        return record ? record->collider : Handle<Collider>();
    }

    // Runs inside Box2D, at times in the middle of a step when the world is locked against
    // changes, so it copies what it needs and calls no handler.
    void Queue(b2Contact* contact, bool begin) {
        QueuedEvent event;
        event.begin = begin;
        // One sensor is enough to make the pair a trigger overlap, even if the other fixture is
        // solid.
        event.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        event.a = ColliderOf(contact->GetFixtureA());
        event.b = ColliderOf(contact->GetFixtureB());
        // Box2D computes no contact points for sensors, and an ending contact has none left to
        // report.
        if (begin && !event.trigger) {
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            if (contact->GetManifold()->pointCount > 0) {
                event.point = {manifold.points[0].x, manifold.points[0].y};
            }
            // Box2D's normal points from fixture A to fixture B, which matches the order of
            // event.a and event.b.
            event.normal = {manifold.normal.x, manifold.normal.y};
        }
        queue.push_back(std::move(event));
    }

    void BeginContact(b2Contact* contact) override { Queue(contact, true); }
    void EndContact(b2Contact* contact) override { Queue(contact, false); }

    // Has to run again after Box2D recomputes a body's mass from its fixtures, as it does when a
    // fixture is destroyed or the type changes: the fixtures here have density 0, so the mass set
    // on the Rigidbody would be lost.
    void ApplyMass(BodyRecord& record) {
        Rigidbody* rb = record.rigidbody.Get();
        if (!rb || rb->Type() != BodyType::Dynamic)
            return;
        b2MassData mass;
        mass.mass = rb->Mass() > 0 ? rb->Mass() : 1.0f;
        // The centre of mass stays at the body's origin, however far off centre its colliders sit.
        mass.center = b2Vec2(0, 0);
        // The inertia of a 1 by 1 square about its centre, m * (1 + 1) / 12, used whatever the
        // real size: a mass of 3 gives 0.5.
        mass.I = mass.mass / 6.0f;
        record.body->SetMassData(&mass);
    }

    static bool SameAncestors(const ColliderRecord& record, const Entity& entity) {
        std::size_t i = 0;
        for (const Entity* e = &entity; e; e = e->Parent(), ++i) {
            if (i >= record.chainLength || record.chain[i] != e)
                return false;
        }
        return i == record.chainLength;
    }

    BodyRecord* BodyFor(const Collider& collider, ColliderRecord& record) {
        const Entity& entity = collider.GetEntity();
        if (record.carrierGeneration == bodyGeneration && SameAncestors(record, entity)) {
            if (record.carrierId == 0)
                return nullptr;
            const auto it = bodies.find(record.carrierId);
            return it == bodies.end() ? nullptr : &it->second;
        }
        // Looks from the collider's own entity upwards and takes the first Rigidbody registered
        // with the world. RemoveBody sets the id to 0, so a removed one is passed by and a body
        // further up can take over.
        std::uint64_t found = 0;
        for (const Entity* e = &entity; e && found == 0; e = e->Parent()) {
            for (Rigidbody* rb : e->GetComponents<Rigidbody>()) {
                if (rb->PhysicsId() != 0) {
                    found = rb->PhysicsId();
                    break;
                }
            }
        }
        record.chainLength = 0;
        for (const Entity* e = &entity; e; e = e->Parent()) {
            if (record.chainLength == record.chain.size()) {
                record.chainLength = record.chain.size() + 1;  // too deep to remember
                break;
            }
            record.chain[record.chainLength++] = e;
        }
        record.carrierGeneration = bodyGeneration;
        record.carrierId = found;
        return found == 0 ? nullptr : &bodies.at(found);
    }

    void SyncBodies() {
        for (auto& [id, record] : bodies) {
            Rigidbody* rb = record.rigidbody.Get();
            if (!rb)
                continue;
            const Entity& e = rb->GetEntity();
            const Vec2 position = e.Position().XY();
            const float rotation = e.Rotation();
            // Bodies whose entity has not been moved from outside are left alone, so the
            // simulation's own result is not fed back through a degree conversion. SetTransform
            // changes the pose but keeps the velocity.
            if (position != record.syncedPosition || rotation != record.syncedRotation) {
                record.body->SetTransform(b2Vec2(position.x, position.y), rotation * kDegToRad);
                record.syncedPosition = position;
                record.syncedRotation = rotation;
            }
        }
    }

    // Works in three stages: leave early if the fixture is still current, settle which body should
    // hold it, then create the fixture there or reshape the existing one. Colliders that are not
    // boxes get no fixture at all.
    void SyncCollider(std::uint64_t id, ColliderRecord& record) {
        BoxCollider* box = record.box;
        if (!box || record.collider.Weak().expired())
            return;
        Collider* collider = box;
        const Entity& e = collider->GetEntity();

        BodyRecord* carrier = BodyFor(*collider, record);
        // Nothing it depends on changed since the fixture was last made or fitted: the work
        // below would come to the same fixture (most colliders never move).
        Rigidbody* carrierBody = carrier ? carrier->rigidbody.Get() : nullptr;
        // Taken before the work and stored after it, so the next step compares against exactly
        // what this fixture was made from.
        const ColliderRecord::Made made{carrier ? record.carrierId : 0,
                                        e.PlacementStamp(),
                                        carrierBody ? carrierBody->GetEntity().PlacementStamp() : 0,
                                        box->Size(),
                                        box->Offset(),
                                        box->Upright(),
                                        box->KeepsSize()};
        // The trigger flag is not part of Made, so it is compared with the fixture itself.
        if (record.fixture && (!carrier || carrierBody) && record.made == made &&
            record.fixture->IsSensor() == collider->IsTrigger())
            return;
        // Stays empty until the fixture is finished; if something throws on the way, the next step
        // does the work again.
        record.made.reset();
        b2Body* target = nullptr;
        Vec2 bodyPosition;
        float bodyRotation = 0;
        if (carrier) {
            // A rigid body now carries a collider that was static. Its old fixture dies with the
            // static body, so both pointers are cleared and a new fixture is made below.
            if (record.ownBody) {
                world.DestroyBody(record.ownBody);  // takes its fixture along
                record.ownBody = nullptr;
                record.fixture = nullptr;
                record.body = nullptr;
            }
            target = carrier->body;
            const Entity& be = carrier->rigidbody->GetEntity();
            bodyPosition = be.Position().XY();
            bodyRotation = be.Rotation();
        } else {
            // With no carrier the collider's own entity sets the body's pose, so the shape's
            // centre holds little more than the offset.
            bodyPosition = e.Position().XY();
            bodyRotation = e.Rotation();
            if (!record.ownBody) {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = b2Vec2(bodyPosition.x, bodyPosition.y);
                def.angle = bodyRotation * kDegToRad;
                record.ownBody = world.CreateBody(&def);
            } else if (bodyPosition != record.ownPosition || bodyRotation != record.ownRotation) {
                record.ownBody->SetTransform(b2Vec2(bodyPosition.x, bodyPosition.y),
                                             bodyRotation * kDegToRad);
            }
            record.ownPosition = bodyPosition;
            record.ownRotation = bodyRotation;
            target = record.ownBody;
        }

        // The collider has moved from one body to another, or to none. Box2D cannot hand a fixture
        // over, so it is destroyed here, which ends its contacts, and the body left behind gets
        // its mass set again.
        if (record.fixture && record.body != target) {
            b2Body* old = record.body;
            old->DestroyFixture(record.fixture);
            record.fixture = nullptr;
            record.body = nullptr;
            if (BodyRecord* left = RecordOf(old))
                ApplyMass(*left);
        }

        const Vec2 scale = box->KeepsSize() ? Vec2{1, 1} : e.LossyScale();
        const Vec2 worldCenter = e.TransformPoint(box->Offset());
        // Turns the world centre into the body's frame by undoing its position, then its rotation:
        // for a body at (2, 0) turned 90 degrees, a centre at (2, 1) becomes (0, 1) and then (1,
        // 0).
        const Vec2 center = Rotate(worldCenter - bodyPosition, -bodyRotation);
        ShapeState shape;
        shape.center = b2Vec2(center.x, center.y);
        shape.half =
            b2Vec2(std::max(std::fabs(box->Size().x * scale.x) * 0.5f, kSmallestHalfExtent),
                   std::max(std::fabs(box->Size().y * scale.y) * 0.5f, kSmallestHalfExtent));
        // The angle is relative to the body too, so an upright box on a body turned 30 degrees is
        // set at -30 and ends up level with the world axes.
        shape.angle = ((box->Upright() ? 0.0f : e.Rotation()) - bodyRotation) * kDegToRad;

        if (!record.fixture) {
            b2PolygonShape polygon;
            polygon.SetAsBox(shape.half.x, shape.half.y, shape.center, shape.angle);
            b2FixtureDef def;
            def.shape = &polygon;
            // Mass comes from ApplyMass, not density. With friction and restitution at 0 on all
            // fixtures, contacts neither drag nor bounce.
            def.density = 0;
            def.friction = 0;
            def.restitution = 0;
            def.isSensor = collider->IsTrigger();
            // Lets contacts and RemoveBody find the collider's record from the fixture.
            def.userData.pointer = static_cast<uintptr_t>(id);
            record.fixture = target->CreateFixture(&def);
            record.body = target;
            record.shape = shape;
            if (carrier)
                ApplyMass(*carrier);
        } else {
            if (!(shape == record.shape)) {
                // Reshape in place so that running contacts carry on, then let the broad
                // phase see the new extent.
                auto* polygon = static_cast<b2PolygonShape*>(record.fixture->GetShape());
                polygon->SetAsBox(shape.half.x, shape.half.y, shape.center, shape.angle);
                record.shape = shape;
                target->SetTransform(target->GetPosition(), target->GetAngle());
            }
            if (record.fixture->IsSensor() != collider->IsTrigger()) {
                record.fixture->SetSensor(collider->IsTrigger());
            }
        }
        record.made = made;
    }

    void WriteBack() {
        for (auto& [id, record] : bodies) {
            Rigidbody* rb = record.rigidbody.Get();
            if (!rb || rb->Type() == BodyType::Static)
                continue;
            Entity& e = rb->GetEntity();
            const b2Vec2 p = record.body->GetPosition();
            // Box2D knows only x and y, so the entity's own z is put back.
            e.SetPosition({p.x, p.y, e.Position().z});
            // A frozen body leaves the entity's rotation as it is, which spares it rounding from
            // degrees to radians and back.
            if (!rb->FreezeRotation())
                e.SetRotation(record.body->GetAngle() * kRadToDeg);
            // Read back from the entity, not the Box2D body: if setting the pose rounds it, the
            // next SyncBodies must not take that for a move.
            record.syncedPosition = e.Position().XY();
            record.syncedRotation = e.Rotation();
        }
    }

    void Deliver(const QueuedEvent& event) {
        Collider* a = event.a.Get();
        Collider* b = event.b.Get();
        // An event is dropped whole when either collider is gone, so the survivor gets no exit
        // call for it.
        if (!a || !b)
            return;
        if (event.trigger) {
            if (event.begin) {
                Notify(*a, [b](Component& c) { c.OnTriggerEnter(*b); });
                Notify(*b, [a](Component& c) { c.OnTriggerEnter(*a); });
            } else {
                Notify(*a, [b](Component& c) { c.OnTriggerExit(*b); });
                Notify(*b, [a](Component& c) { c.OnTriggerExit(*a); });
            }
            return;
        }
        const Collision forA{a, b, event.point, event.normal};
        // Each side sees the normal pointing away from itself, hence the flipped sign for b.
        const Collision forB{b, a, event.point, -event.normal};
        if (event.begin) {
            Notify(*a, [&](Component& c) { c.OnCollisionEnter(forA); });
            Notify(*b, [&](Component& c) { c.OnCollisionEnter(forB); });
        } else {
            Notify(*a, [&](Component& c) { c.OnCollisionExit(forA); });
            Notify(*b, [&](Component& c) { c.OnCollisionExit(forB); });
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

// Bodies are placed first because fixtures are fitted relative to the entities' current poses and
// need bodies standing at the same ones. Events raised here stay queued until DispatchEvents is
// called.
void PhysicsWorld::Step(float seconds) {
    impl_->SyncBodies();
    for (auto& [id, record] : impl_->colliders)
        impl_->SyncCollider(id, record);
    impl_->world.Step(seconds, kVelocityIterations, kPositionIterations);
    impl_->WriteBack();
}

void PhysicsWorld::DispatchEvents() {
    // Handlers may end contacts (a body turning static), which queues more events; they
    // are delivered in the same pass, after everything that happened before them.
    for (std::size_t i = 0; i < impl_->queue.size(); ++i) {
        // Copied, and reached by index, because a handler that queues another event can make the
        // vector reallocate.
        const QueuedEvent event = impl_->queue[i];
        impl_->Deliver(event);
    }
    impl_->queue.clear();
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}
std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    // A nonzero id means the body is already registered, so a repeated call changes nothing.
    if (rb.physicsId_ != 0)
        return;
    const Entity& e = rb.GetEntity();
    b2BodyDef def;
    def.type = ToBox2D(rb.Type());
    const Vec2 position = e.Position().XY();
    def.position = b2Vec2(position.x, position.y);
    def.angle = e.Rotation() * kDegToRad;
    def.linearDamping = rb.LinearDamping();
    def.fixedRotation = rb.FreezeRotation();
    // Makes Box2D sweep this body against other moving bodies as well, so fast ones do not pass
    // through each other between steps.
    def.bullet = rb.Continuous();
    def.allowSleep = false;
    def.gravityScale = 0;
    const std::uint64_t id = impl_->nextId++;
    def.userData.pointer = static_cast<uintptr_t>(id);
    // Makes the remembered carriers stale, so colliders on this entity or below it look again and
    // can move to the new body in the next step.
    ++impl_->bodyGeneration;
    BodyRecord& record = impl_->bodies[id];
    record.rigidbody = HandleTo(&rb);
    record.body = impl_->world.CreateBody(&def);
    record.syncedPosition = position;
    record.syncedRotation = e.Rotation();
    rb.physicsId_ = id;
    // Comes last because it needs both the handle and the Box2D body in the record.
    impl_->ApplyMass(record);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    auto it = impl_->bodies.find(rb.physicsId_);
    if (it == impl_->bodies.end())
        return;
    b2Body* body = it->second.body;
    // The body takes its fixtures along; their colliders (found by the fixtures' user data,
    // not by a search of every collider) get new ones on the next step.
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const auto held =
            impl_->colliders.find(static_cast<std::uint64_t>(fixture->GetUserData().pointer));
        if (held != impl_->colliders.end() && held->second.body == body) {
            // Cleared before the body is destroyed, since that frees the fixture. The collider's
            // record itself stays, so the contact ends raised by DestroyBody can still be traced
            // to their colliders.
            held->second.fixture = nullptr;
            held->second.body = nullptr;
        }
    }
    impl_->world.DestroyBody(body);  // ends its contacts, which are queued
    impl_->bodies.erase(it);
    ++impl_->bodyGeneration;
    // With the id at 0, the next carrier lookup passes this Rigidbody by; its colliders then go to
    // a body further up or become static.
    rb.physicsId_ = 0;
}

void PhysicsWorld::UpdateBody(Rigidbody& rb) {
    auto it = impl_->bodies.find(rb.physicsId_);
    if (it == impl_->bodies.end())
        return;
    b2Body* body = it->second.body;
    // Box2D ends a body's contacts when its type is set, so a real change queues exit events.
    if (body->GetType() != ToBox2D(rb.Type()))
        body->SetType(ToBox2D(rb.Type()));
    body->SetLinearDamping(rb.LinearDamping());
    body->SetFixedRotation(rb.FreezeRotation());
    body->SetBullet(rb.Continuous());
    // Changing the type or the fixed rotation makes Box2D recompute the mass, so it is set again
    // after both.
    impl_->ApplyMass(it->second);
}

Vec2 PhysicsWorld::Velocity(const Rigidbody& rb) const {
    auto it = impl_->bodies.find(rb.physicsId_);
    // A body that is not registered reports zero velocity; the setters below ignore it in the same
    // way.
    if (it == impl_->bodies.end())
        return {};
    const b2Vec2 v = it->second.body->GetLinearVelocity();
    return {v.x, v.y};
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, Vec2 velocity) {
    auto it = impl_->bodies.find(rb.physicsId_);
    if (it != impl_->bodies.end())
        it->second.body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

void PhysicsWorld::AddForce(Rigidbody& rb, Vec2 force) {
    auto it = impl_->bodies.find(rb.physicsId_);
    // Box2D adds up forces until the next step and then clears them, so a lasting push needs a
    // call before every step. Acting on the centre, the force causes no spin.
    if (it != impl_->bodies.end())
        it->second.body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

// Makes the record alone; no overlap or contact can be reported before the next Step has built the
// fixture.
void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.physicsId_ != 0)
        return;
    const std::uint64_t id = impl_->nextId++;
    ColliderRecord& record = impl_->colliders[id];
    record.collider = HandleTo(&collider);
    // Null for other kinds of collider, which SyncCollider then skips.
    record.box = dynamic_cast<BoxCollider*>(&collider);
    collider.physicsId_ = id;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    auto it = impl_->colliders.find(collider.physicsId_);
    if (it == impl_->colliders.end())
        return;
    ColliderRecord& record = it->second;
    // Destroying the fixture ends its contacts at once; the ends are queued.
    if (record.ownBody) {
        impl_->world.DestroyBody(record.ownBody);
    } else if (record.fixture) {
        b2Body* body = record.body;
        body->DestroyFixture(record.fixture);
        // Destroying the fixture made Box2D recompute the carrying body's mass, so it is set
        // again.
        if (BodyRecord* carrier = impl_->RecordOf(body))
            impl_->ApplyMass(*carrier);
    }
    // Erased after the fixture is gone, because the contact ends look the collider up by its id
    // while they are being queued.
    impl_->colliders.erase(it);
    collider.physicsId_ = 0;
}

void PhysicsWorld::UpdateCollider(Collider& collider) {
    auto it = impl_->colliders.find(collider.physicsId_);
    // A collider without a fixture needs nothing here: the flag is read when the fixture is made.
    if (it != impl_->colliders.end() && it->second.fixture) {
        it->second.fixture->SetSensor(collider.IsTrigger());
    }
}

}  // namespace engine
