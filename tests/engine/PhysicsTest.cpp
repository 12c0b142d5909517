#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

struct ContactLog : ComponentBase<ContactLog> {
    std::vector<std::string> events;
    std::vector<Entity*> others;
    void OnTriggerEnter(Collider& other) override { Note("trigger-enter", other); }
    void OnTriggerExit(Collider& other) override { Note("trigger-exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("collision-enter", *c.otherCollider);
    }
    void OnCollisionExit(const Collision& c) override { Note("collision-exit", *c.otherCollider); }
    void Note(const char* what, Collider& other) {
        events.emplace_back(what);
        others.push_back(&other.GetEntity());
    }
};

// Keeps a body moving at a constant velocity, like a block being pushed.
struct Pusher : ComponentBase<Pusher> {
    Vec2 velocity;
    explicit Pusher(Vec2 v) : velocity(v) {}
    void OnPhysicsStep() override {
        auto* body = GetComponent<Rigidbody>();
        if (body->Type() == BodyType::Dynamic)
            body->SetVelocity(velocity);
    }
};

struct PhysicsTest : ::testing::Test {
    Engine engine;
    Scene& scene = engine.CurrentScene();

    Entity& Wall(float x, float y, Vec2 size = {1, 1}) {
        Entity& wall = scene.CreateEntity("wall");
        wall.SetLocalPosition({x, y});
        wall.AddComponent<BoxCollider>(size);
        return wall;
    }
    Entity& Pad(float x, float y) {
        Entity& pad = scene.CreateEntity("pad");
        pad.SetLocalPosition({x, y});
        pad.AddComponent<BoxCollider>(Vec2{1, 1}, true);
        return pad;
    }
    Entity& Box(float x, float y, Vec2 velocity) {
        Entity& box = scene.CreateEntity("box");
        box.SetLocalPosition({x, y});
        auto& body = box.AddComponent<Rigidbody>();
        body.SetType(BodyType::Dynamic);
        body.SetMass(0.1f);
        body.SetContinuous(true);
        box.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f});
        box.AddComponent<Pusher>(velocity);
        return box;
    }
};

TEST_F(PhysicsTest, ABoxPushedIntoAWallReportsOneCollisionBegin) {
    Entity& wall = Wall(3, 0);
    Entity& box = Box(0, 0, {5, 0});
    auto& log = box.AddComponent<ContactLog>();
    auto& wallLog = wall.AddComponent<ContactLog>();
    engine.RunFrames(120);
    EXPECT_EQ(log.events, std::vector<std::string>{"collision-enter"});
    EXPECT_EQ(log.others, std::vector<Entity*>{&wall});
    EXPECT_EQ(wallLog.events, std::vector<std::string>{"collision-enter"});
    // Resting against the wall's face.
    EXPECT_NEAR(box.Position().x, 3 - 0.5f - 0.45f, 0.02f);
}

TEST_F(PhysicsTest, ABoxSlidingAcrossATriggerReportsBeginThenEnd) {
    Entity& pad = Pad(2, 0);
    Entity& box = Box(0, 0, {5, 0});
    auto& log = box.AddComponent<ContactLog>();
    engine.RunFrames(90);
    EXPECT_EQ(log.events, (std::vector<std::string>{"trigger-enter", "trigger-exit"}));
    EXPECT_EQ(log.others, (std::vector<Entity*>{&pad, &pad}));
}

// A moving block that comes to rest on a pad and turns static: the physics engine ends
// the overlap, and that end must reach the pad.
TEST_F(PhysicsTest, ABoxTurningStaticInsideATriggerReportsTheEndOfTheOverlap) {
    Entity& pad = Pad(2, 0);
    Entity& box = Box(0, 0, {5, 0});
    auto& padLog = pad.AddComponent<ContactLog>();
    ASSERT_TRUE(engine.RunUntil([&] { return box.Position().x >= 2; }, 60));
    ASSERT_EQ(padLog.events, std::vector<std::string>{"trigger-enter"});
    box.GetComponent<Rigidbody>()->SetType(BodyType::Static);
    engine.RunFrames(3);
    EXPECT_EQ(padLog.events, (std::vector<std::string>{"trigger-enter", "trigger-exit"}));
    EXPECT_EQ(padLog.others.back(), &box);
    // Static on a static trigger: no new overlap begins.
    engine.RunFrames(10);
    EXPECT_EQ(padLog.events.size(), 2u);
}

// A light box a little smaller than a square, pushed along x at `speed`, with continuous
// collision on.
Entity& PushedBox(Scene& scene, float speed) {
    Entity& box = scene.CreateEntity("box");
    auto& body = box.AddComponent<Rigidbody>();
    body.SetType(BodyType::Dynamic);
    body.SetMass(0.1f);
    body.SetContinuous(true);
    box.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f});
    box.AddComponent<Pusher>(Vec2{speed, 0});
    return box;
}

class FastBox : public ::testing::TestWithParam<float> {};

TEST_P(FastBox, DoesNotPassThroughAWallOneUnitThick) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    Entity& wall = scene.CreateEntity("wall");
    wall.SetLocalPosition({5, 0});
    wall.AddComponent<BoxCollider>(Vec2{1, 1});
    Entity& box = PushedBox(scene, GetParam());
    engine.RunFrames(120);
    EXPECT_LT(box.Position().x, 4.5f);
    EXPECT_GT(box.Position().x, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastBox, ::testing::Values(10.0f, 40.0f, 90.0f));

TEST_F(PhysicsTest, ATriggerOnAChildEntityIsReportedAsThatChild) {
    Entity& wall = Wall(3, 0);
    auto& wallLog = wall.AddComponent<ContactLog>();
    Entity& box = Box(0, 0, {2, 0});
    Entity& ahead = scene.CreateEntity("warning", &box);
    ahead.SetLocalPosition({1, 0});
    ahead.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f}, true);
    auto& childLog = ahead.AddComponent<ContactLog>();
    auto& boxLog = box.AddComponent<ContactLog>();

    engine.RunFrames(45);  // the area reaches the wall, the box itself does not
    ASSERT_FALSE(childLog.events.empty());
    EXPECT_EQ(childLog.events.front(), "trigger-enter");
    EXPECT_EQ(childLog.others.front(), &wall);
    EXPECT_EQ(wallLog.events.front(), "trigger-enter");
    EXPECT_EQ(wallLog.others.front(), &ahead);
    // The child's area moves with the parent's body but is not the parent's collider.
    EXPECT_TRUE(boxLog.events.empty());
    EXPECT_EQ(ahead.GetComponent<BoxCollider>()->AttachedRigidbody(),
              box.GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, DeactivatingAColliderEndsItsOverlapsAtOnce) {
    Entity& pad = Pad(0, 0);
    auto& padLog = pad.AddComponent<ContactLog>();
    Entity& box = Box(0, 0, {0, 0});
    Entity& area = scene.CreateEntity("area", &box);
    area.AddComponent<BoxCollider>(Vec2{0.5f, 0.5f}, true);
    engine.RunFrames(3);
    ASSERT_EQ(padLog.events.size(), 2u);  // the box and its area
    area.SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(padLog.events.back(), "trigger-exit");
    EXPECT_EQ(padLog.others.back(), &area);
}

TEST_F(PhysicsTest, ForcesChangeSpeedByForceOverMassTimesStep) {
    Entity& box = scene.CreateEntity("box");
    auto& body = box.AddComponent<Rigidbody>();
    body.SetType(BodyType::Dynamic);
    body.SetMass(0.1f);
    box.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f});
    body.AddForce({5, 0});
    engine.RunFrame(0.02);
    EXPECT_NEAR(body.Velocity().x, 5 / 0.1f * 0.02f, 1e-4);
    engine.RunFrame(0.02);  // the force lasted one step only
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4);
}

// Taking a body or a collider out of the world takes only its own: a body goes with the
// colliders it carries, a collider left without a body stands on its own, and a body that
// loses a collider keeps its mass.
TEST_F(PhysicsTest, RemovingABodyOrAColliderTakesOnlyItsOwn) {
    Entity& runner = Box(0, 0, {2, 0});
    auto& runnerLog = runner.AddComponent<ContactLog>();
    Entity& bare = scene.CreateEntity("bare");
    bare.SetLocalPosition({3, 0});
    bare.AddComponent<Rigidbody>().SetType(BodyType::Dynamic);
    bare.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f});
    Entity& gone = Box(0, 5, {0, 0});
    scene.CreateEntity("area", &gone).AddComponent<BoxCollider>(Vec2{0.5f, 0.5f}, true);
    Entity& light = scene.CreateEntity("light");
    light.SetLocalPosition({0, 10});
    auto& lightBody = light.AddComponent<Rigidbody>();
    lightBody.SetType(BodyType::Dynamic);
    lightBody.SetMass(0.1f);
    light.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f});
    Entity& lightArea = scene.CreateEntity("area", &light);
    lightArea.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f}, true);
    engine.RunFrames(1);
    ASSERT_EQ(engine.Physics().BodyCount(), 4u);
    ASSERT_EQ(engine.Physics().ColliderCount(), 6u);

    scene.Destroy(gone);
    scene.Destroy(*bare.GetComponent<Rigidbody>());
    scene.Destroy(*lightArea.GetComponent<BoxCollider>());
    engine.RunFrames(1);
    EXPECT_EQ(engine.Physics().BodyCount(), 2u);
    EXPECT_EQ(engine.Physics().ColliderCount(), 3u);

    lightBody.AddForce({5, 0});
    engine.RunFrame(0.02);
    EXPECT_NEAR(lightBody.Velocity().x, 5 / 0.1f * 0.02f, 1e-4);

    // The box that lost its body is a wall now; the runner stops against it.
    engine.RunFrames(120);
    ASSERT_EQ(runnerLog.events, std::vector<std::string>{"collision-enter"});
    EXPECT_EQ(runnerLog.others, std::vector<Entity*>{&bare});
    EXPECT_NEAR(bare.Position().x, 3.0f, 1e-4);
}

TEST_F(PhysicsTest, ColliderBoundsFollowPlacementAndScale) {
    Entity& e = Wall(2.5f, 1.5f, {1, 2});
    e.SetLocalScale({0.5f, 0.5f, 1});
    const Bounds b = e.GetComponent<BoxCollider>()->GetBounds();
    EXPECT_FLOAT_EQ(b.min.x, 2.25f);
    EXPECT_FLOAT_EQ(b.max.y, 2.0f);
}

// A box that keeps its size stops others at its full edge whatever scale its entity shows,
// and says so in its bounds; a plain box shrinks with its entity.
TEST_F(PhysicsTest, ABoxThatKeepsItsSizeStopsAMoverAtItsFullEdgeWhenScaledDown) {
    for (const bool keeps : {true, false}) {
        Engine engine;
        Scene& scene = engine.CurrentScene();
        Entity& wall = scene.CreateEntity("wall");
        wall.SetLocalPosition({3, 0});
        wall.SetLocalScale({0.8f, 0.8f, 0});
        auto& collider = wall.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f});
        collider.SetKeepsSize(keeps);
        Entity& box = PushedBox(scene, 5);
        engine.RunFrames(90);
        const float face = 3 - (keeps ? 0.45f : 0.36f);
        EXPECT_NEAR(collider.GetBounds().min.x, face, 1e-5f) << "keeps size: " << keeps;
        EXPECT_NEAR(box.Position().x, face - 0.45f, 0.02f) << "keeps size: " << keeps;
    }
}

}  // namespace
