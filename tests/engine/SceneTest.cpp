#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using namespace engine;

std::vector<std::string> journal;

struct Lifecycle : ComponentBase<Lifecycle> {
    std::string name;
    explicit Lifecycle(std::string n) : name(std::move(n)) {}
    void OnCreate() override { journal.push_back(name + " create"); }
    void OnEnable() override { journal.push_back(name + " enable"); }
    void OnDisable() override { journal.push_back(name + " disable"); }
    void OnStart() override { journal.push_back(name + " start"); }
    void OnDestroy() override { journal.push_back(name + " destroy"); }
};

struct Ticker : ComponentBase<Ticker> {
    int ticks = 0;
    void OnStart() override {
        StartSequence([](Ticker* self) -> Sequence {
            while (true) {
                ++self->ticks;
                co_await NextFrame();
            }
        }(this));
    }
};

TEST(Scene, ReplacementDestroysEverythingButTheSurvivors) {
    journal.clear();
    Engine engine;
    engine.RegisterScene(0, "first", [](Scene& scene) {
        scene.CreateEntity("plain").AddComponent<Lifecycle>("plain");
        Entity& keeper = scene.CreateEntity("keeper");
        keeper.SetSurvivesSceneLoad(true);
        keeper.AddComponent<Ticker>();
    });
    engine.RegisterScene(1, "second", [](Scene& scene) {
        scene.CreateEntity("fresh").AddComponent<Lifecycle>("fresh");
    });
    engine.LoadSceneNow(0);
    Handle<Entity> plain = HandleTo(engine.CurrentScene().Find("plain"));
    Handle<Entity> keeper = HandleTo(engine.CurrentScene().Find("keeper"));
    engine.RunFrames(3);
    const int ticksBefore = keeper->GetComponent<Ticker>()->ticks;

    engine.LoadScene(1);
    EXPECT_EQ(engine.CurrentScene().Name(), "first");  // not before the end of the frame
    engine.RunFrames(1);
    EXPECT_EQ(engine.CurrentScene().Name(), "second");
    EXPECT_EQ(engine.CurrentScene().BuildIndex(), 1);
    EXPECT_FALSE(plain);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(&keeper->GetScene(), &engine.CurrentScene());
    EXPECT_EQ(engine.CurrentScene().Find("keeper"), keeper.Get());

    engine.RunFrames(2);
    EXPECT_EQ(keeper->GetComponent<Ticker>()->ticks, ticksBefore + 3);  // its sequence lives on
    EXPECT_EQ(journal, (std::vector<std::string>{"plain create", "plain enable", "plain start",
                                                 "plain disable", "plain destroy", "fresh create",
                                                 "fresh enable", "fresh start"}));
}

TEST(Scene, TemplatesAwakenTheirComponentsOnceTheTreeIsBuilt) {
    journal.clear();
    Engine engine;
    Scene& scene = engine.CurrentScene();
    bool childSeenAtCreate = false;
    struct Finder : ComponentBase<Finder> {
        bool* seen;
        explicit Finder(bool* s) : seen(s) {}
        void OnCreate() override { *seen = GetEntity().FindChild("Block Body") != nullptr; }
    };
    Entity& block = scene.Instantiate(
        [&](Entity& root) {
            root.AddComponent<Finder>(&childSeenAtCreate);
            Entity& inactive = scene.CreateEntity("Warning", &root);
            inactive.SetActive(false);
            inactive.AddComponent<Lifecycle>("warning");
            scene.CreateEntity("Block Body", &root);
        },
        "block");
    EXPECT_TRUE(childSeenAtCreate);
    EXPECT_TRUE(journal.empty());  // inactive: created when first activated
    block.FindChild("Warning")->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"warning create", "warning enable"}));
    block.FindChild("Warning")->SetActive(false);
    EXPECT_EQ(journal.back(), "warning disable");
}

TEST(Scene, LookupsFollowEnumerationOrder) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    Entity& a = scene.CreateEntity("a");
    Entity& a1 = scene.CreateEntity("a1", &a);
    Entity& b = scene.CreateEntity("b");
    Entity& a2 = scene.CreateEntity("a2", &a);
    a2.SetTag("Floor Area");
    auto& l1 = a1.AddComponent<Lifecycle>("1");
    auto& l2 = b.AddComponent<Lifecycle>("2");
    auto& l3 = a2.AddComponent<Lifecycle>("3");
    EXPECT_EQ(scene.FindObjectsOfType<Lifecycle>(), (std::vector<Lifecycle*>{&l1, &l3, &l2}));
    EXPECT_EQ(scene.FindObjectOfType<Lifecycle>(), &l1);
    a1.SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<Lifecycle>(), &l3);
    EXPECT_EQ(scene.FindObjectOfType<Lifecycle>(true), &l1);
    EXPECT_EQ(scene.FindWithTag("Floor Area"), &a2);
    EXPECT_EQ(a.FindChild("a2"), &a2);
    EXPECT_EQ(a.FindChild("a"), nullptr);
}

TEST(Scene, WorldPlacementCombinesParents) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    Entity& parent = scene.CreateEntity("parent");
    parent.SetLocalPosition({0.5f, 0.5f});
    parent.SetLocalRotation(90);
    Entity& child = scene.CreateEntity("child", &parent);
    child.SetLocalPosition({1, 0});
    EXPECT_NEAR(child.Position().x, 0.5f, 1e-5);
    EXPECT_NEAR(child.Position().y, 1.5f, 1e-5);
    child.SetPosition({2.5f, 0.5f});
    EXPECT_NEAR(child.LocalPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.LocalPosition().y, -2, 1e-5);
    child.SetParent(nullptr);
    EXPECT_NEAR(child.LocalPosition().x, 2.5f, 1e-5);
}

}  // namespace
