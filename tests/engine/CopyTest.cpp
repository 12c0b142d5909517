/*
 * Builds a small entity tree whose components refer to each other and to an entity outside it,
 * copies the tree with Scene::Copy and checks what came across. Plain values must match the
 * original, handles into the tree must lead to the copied counterparts, and the outside handle
 * must keep its target.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace {

using namespace engine;

struct Counter : ComponentBase<Counter> {
    int count = 0;
    int created = 0;
    Event<int> changed;
    Handle<Entity> child;          // inside the copied tree
    Handle<Counter> childCounter;  // inside the copied tree
    Handle<Entity> outside;        // not copied
    // Adds to whatever value is already there, so a copy ends at 2: the 1 copied from the original
    // plus its own call.
    void OnCreate() override { ++created; }
    // Handles are passed whether or not their targets lie in the tree; telling the two apart is
    // left to the remap.
    void RemapReferences(ReferenceRemap& remap) override {
        remap(child);
        remap(childCounter);
        remap(outside);
    }
};

TEST(Copy, KeepsComponentStateAndPointsInternalReferencesAtTheCopies) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    Entity& board = scene.CreateEntity("board");
    Entity& elsewhere = scene.CreateEntity("elsewhere");

    Entity& original = scene.CreateEntity("block", &board);
    original.SetLocalPosition({2, 3});
    original.SetTag("piece");
    Entity& body = scene.CreateEntity("Block Body", &original);
    Entity& area = scene.CreateEntity("Warning", &original);
    area.SetActive(false);
    auto& counter = original.AddComponent<Counter>();
    auto& bodyCounter = body.AddComponent<Counter>();
    counter.count = 7;
    bodyCounter.count = 3;
    counter.child = HandleTo(&body);
    counter.childCounter = HandleTo(&bodyCounter);
    counter.outside = HandleTo(&elsewhere);
    // Without a subscription here, the count of 0 expected on the copy would prove nothing.
    counter.changed.Subscribe([](int) {});

    Entity& copy = scene.Copy(original, &board);

    EXPECT_EQ(copy.Name(), "block");
    EXPECT_EQ(copy.Tag(), "piece");
    EXPECT_EQ(copy.Parent(), &board);
    EXPECT_EQ(copy.LocalPosition(), (Vec3{2, 3, 0}));
    ASSERT_EQ(copy.Children().size(), 2u);
    EXPECT_FALSE(copy.FindChild("Warning")->ActiveSelf());

    auto* copiedCounter = copy.GetComponent<Counter>();
    ASSERT_NE(copiedCounter, &counter);
    EXPECT_EQ(copiedCounter->count, 7);
    EXPECT_EQ(copiedCounter->created, 2);  // its own OnCreate ran after copying the state
    EXPECT_EQ(copiedCounter->child.Get(), copy.FindChild("Block Body"));
    EXPECT_EQ(copiedCounter->childCounter.Get(),
              copy.FindChild("Block Body")->GetComponent<Counter>());
    // Reached through the remapped handle, so this also shows that a child's component state is
    // copied, not only the root's.
    EXPECT_EQ(copiedCounter->childCounter->count, 3);
    EXPECT_EQ(copiedCounter->outside.Get(), &elsewhere);
    EXPECT_EQ(copiedCounter->changed.Count(), 0u);  // subscriptions stay with the original
    EXPECT_EQ(counter.child.Get(), &body);          // the original is untouched

    // The scene lists the copy after the original.
    EXPECT_EQ(scene.FindObjectsOfType<Counter>().size(), 4u);
}

}  // namespace
