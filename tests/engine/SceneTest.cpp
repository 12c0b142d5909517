/*
 * Exercises the scene tree through an Engine: replacing a scene, building from templates, lookups,
 * world placement and frame ticks. Lifecycle and TickJournal components write down the calls they
 * get, so comparing a whole list checks the order as well as the calls. Many tests change the tree
 * between two equal questions, because answers are kept between uses and an outdated one would
 * show. Lookups reflect a change at once, while destroyed objects are removed, and a requested
 * scene is loaded, at the end of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using namespace engine;

// Shared by the tests that use Lifecycle without looking at it, so a test that compares it has to
// clear it first.
std::vector<std::string> journal;

// Writes one line per hook under its own name, so an expected list shows which hooks ran, for
// which component and in what order.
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
        // The component goes in as a parameter, which the coroutine keeps in its own frame; a
        // capture would be lost with the temporary lambda. The bare pointer relies on the sequence
        // stopping when its component goes.
        StartSequence([](Ticker* self) -> Sequence {
            while (true) {
                ++self->ticks;
                co_await NextFrame();
            }
        }(this));
    }
};

// The keeper carries a Ticker and no Lifecycle, so its survival is read from its tick count, and
// the journal holds only the entities that go or come.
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
    // Read before the load, so that a Ticker started afresh in the new scene would show up as a
    // count that is too low.
    const int ticksBefore = keeper->GetComponent<Ticker>()->ticks;

    engine.LoadScene(1);
    EXPECT_EQ(engine.CurrentScene().Name(), "first");  // not before the end of the frame
    engine.RunFrames(1);
    EXPECT_EQ(engine.CurrentScene().Name(), "second");
    EXPECT_EQ(engine.CurrentScene().BuildIndex(), 1);
    EXPECT_FALSE(plain);
    ASSERT_TRUE(keeper);
    // A survivor changes its owner: GetScene() must name the new scene, and the new scene's
    // lookups must find it.
    EXPECT_EQ(&keeper->GetScene(), &engine.CurrentScene());
    EXPECT_EQ(engine.CurrentScene().Find("keeper"), keeper.Get());

    engine.RunFrames(2);
    // Three frames have passed since the count was taken: the one that ended with the load and two
    // in the new scene.
    EXPECT_EQ(keeper->GetComponent<Ticker>()->ticks, ticksBefore + 3);  // its sequence lives on
    // plain is gone completely before fresh is created, and fresh gets its start only when a frame
    // runs in the new scene.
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
    // Finder is added before "Block Body" exists and still sees it in OnCreate(), because
    // Instantiate() holds that call back until the builder has returned. Creating components as
    // they are added would leave childSeenAtCreate false.
    Entity& block = scene.Instantiate(
        [&](Entity& root) {
            root.AddComponent<Finder>(&childSeenAtCreate);
            Entity& inactive = scene.CreateEntity("Warning", &root);
            // Switched off before the component is added, so that Lifecycle never has an active
            // entity while the template is built.
            inactive.SetActive(false);
            inactive.AddComponent<Lifecycle>("warning");
            scene.CreateEntity("Block Body", &root);
        },
        "block");
    EXPECT_TRUE(childSeenAtCreate);
    EXPECT_TRUE(journal.empty());  // inactive: created when first activated
    block.FindChild("Warning")->SetActive(true);
    // No frame has run since the activation, so there is no "warning start" yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"warning create", "warning enable"}));
    block.FindChild("Warning")->SetActive(false);
    EXPECT_EQ(journal.back(), "warning disable");
}

// Enumeration goes depth first, parents before children, not by age: a, a1, a2, b, although b was
// created before a2. That is why the list below reads l1, l3, l2.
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
    // The argument true lets inactive entities count, so the switched-off a1 is first again.
    EXPECT_EQ(scene.FindObjectOfType<Lifecycle>(true), &l1);
    EXPECT_EQ(scene.FindWithTag("Floor Area"), &a2);
    EXPECT_EQ(a.FindChild("a2"), &a2);
    // FindChild() looks below the entity and does not return the entity itself.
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
    // The parent's quarter turn takes the local (1, 0) to (0, 1); added to (0.5, 0.5) this gives
    // (0.5, 1.5).
    EXPECT_NEAR(child.Position().x, 0.5f, 1e-5);
    EXPECT_NEAR(child.Position().y, 1.5f, 1e-5);
    child.SetPosition({2.5f, 0.5f});
    // Backwards: the world offset from the parent is (2, 0), and undoing the 90 degrees makes it
    // (0, -2).
    EXPECT_NEAR(child.LocalPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.LocalPosition().y, -2, 1e-5);
    child.SetParent(nullptr);
    // Detaching keeps the world place by default, so the local position of the new root equals its
    // world position, x = 2.5.
    EXPECT_NEAR(child.LocalPosition().x, 2.5f, 1e-5);
}

// Lookups are kept between calls: each change of the scene must show in the next answer.
TEST(Scene, LookupsFollowEveryChangeOfTheScene) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    Entity& a = scene.CreateEntity("a");
    Entity& b = scene.CreateEntity("b");
    auto& la = a.AddComponent<Lifecycle>("a");
    using List = std::vector<Lifecycle*>;
    // The first one alone, then all: asking for one must not stand for the whole list.
    EXPECT_EQ(scene.FindObjectOfType<Lifecycle>(), &la);
    auto& lb = b.AddComponent<Lifecycle>("b");
    EXPECT_EQ(scene.FindObjectOfType<Lifecycle>(), &la);
    EXPECT_EQ(scene.FindObjectsOfType<Lifecycle>(), (List{&la, &lb}));
    // Asked twice on purpose: with no change in between, the second answer may come from the kept
    // list and must be the same.
    EXPECT_EQ(scene.FindObjectsOfType<Lifecycle>(), (List{&la, &lb}));

    // Only the order changes here. a now comes below b, so b's component has to move to the front
    // of a list that still holds the same two.
    a.SetParent(&b);
    EXPECT_EQ(scene.FindObjectsOfType<Lifecycle>(), (List{&lb, &la}));
    EXPECT_EQ(scene.FindObjectOfType<Lifecycle>(), &lb);
    b.SetActive(false);
    // a is still switched on itself, but an inactive parent rules it out too; only the lookup with
    // true finds both.
    EXPECT_EQ(scene.FindObjectOfType<Lifecycle>(), nullptr);
    EXPECT_EQ(scene.FindObjectsOfType<Lifecycle>(true), (List{&lb, &la}));
    EXPECT_EQ(scene.FindWithTag(""), nullptr);
    b.SetActive(true);
    EXPECT_EQ(scene.Find("a"), &a);

    // Marked for destruction counts at once, before the removal at the end of the frame.
    scene.Destroy(lb);
    EXPECT_EQ(scene.FindObjectsOfType<Lifecycle>(), (List{&la}));
    engine.RunFrame(Time::kHeadlessFrame);
    EXPECT_EQ(scene.FindObjectsOfType<Lifecycle>(), (List{&la}));
    // b has lost its own component by now, so its copy adds just one match, the one on the copied
    // child a.
    Entity& copy = scene.Copy(b, nullptr);
    auto copied = scene.FindObjectsOfType<Lifecycle>();
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[1]->GetEntity().Parent(), &copy);
    scene.Destroy(copy);
    EXPECT_EQ(scene.FindObjectsOfType<Lifecycle>(), (List{&la}));
    // A lookup that finds nothing may be kept as well; adding the first Ticker must replace that
    // null.
    EXPECT_EQ(scene.FindObjectOfType<Ticker>(), nullptr);
    auto& ticker = a.AddComponent<Ticker>();
    EXPECT_EQ(scene.FindObjectOfType<Ticker>(), &ticker);
}

// World placements are kept between reads: every change above an entity must show in it.
TEST(Scene, WorldPlacementFollowsEveryChangeAbove) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    Entity& top = scene.CreateEntity("top");
    Entity& middle = scene.CreateEntity("middle", &top);
    Entity& leaf = scene.CreateEntity("leaf", &middle);
    leaf.SetLocalPosition({1, 0, 0.5f});
    // A default argument is evaluated where the call stands, so line is the caller's line; without
    // the trace, a failure in here would not tell which step went wrong.
    auto expectLeaf = [&](float x, float y, float z, float rotation, float scale,
                          int line = __builtin_LINE()) {
        SCOPED_TRACE(line);
        EXPECT_NEAR(leaf.Position().x, x, 1e-5);
        EXPECT_NEAR(leaf.Position().y, y, 1e-5);
        EXPECT_NEAR(leaf.Position().z, z, 1e-5);
        EXPECT_NEAR(leaf.Rotation(), rotation, 1e-4);
        EXPECT_NEAR(leaf.LossyScale().x, scale, 1e-5);
    };
    expectLeaf(1, 0, 0.5f, 0, 1);
    top.SetLocalPosition({3, 4, 1});
    expectLeaf(4, 4, 1.5f, 0, 1);
    top.SetLocalRotation(90);
    // The leaf's local (1, 0) turns to (0, 1) and is added to (3, 4).
    expectLeaf(3, 5, 1.5f, 90, 1);
    middle.SetLocalScale({2, 2, 1});
    // Doubling middle's scale doubles that offset as well: (3, 4) + (0, 2).
    expectLeaf(3, 6, 1.5f, 90, 2);
    top.SetRotation(0);
    middle.SetPosition({10, 0, 0});
    // With the turn undone, the leaf lies 2 * 1 to the right of middle: 10 + 2 = 12.
    expectLeaf(12, 0, 0.5f, 0, 2);

    // A subtree moved under another parent, with and without keeping its place.
    Entity& other = scene.CreateEntity("other");
    other.SetLocalPosition({-5, 0, 0});
    // Without keeping its place the leaf keeps its local (1, 0, 0.5), so it jumps to -5 + 1 = -4.
    leaf.SetParent(&other, false);
    expectLeaf(-4, 0, 0.5f, 0, 1);
    leaf.SetParent(&middle, true);  // keeps its place, not its scale
    expectLeaf(-4, 0, 0.5f, 0, 2);
    // middle stands at x = 10 with scale 2, so staying at -4 takes a local x of (-4 - 10) / 2 =
    // -7. Moving middle to 11 then gives 11 - 14 = -3.
    EXPECT_NEAR(leaf.LocalPosition().x, -7, 1e-5);
    middle.SetPosition({11, 0, 0});
    expectLeaf(-3, 0, 0.5f, 0, 2);

    // A copy (a root here) takes its original's local placement and then goes its own way.
    Entity& copy = scene.Copy(middle, nullptr);
    Entity& leafCopy = *copy.FindChild("leaf");
    // middle is at world (11, 0) under top at (3, 4), so its local position is (8, -4). The copy
    // has no parent and stands right there, with its leaf 2 * -7 = -14 further along x.
    EXPECT_NEAR(leafCopy.Position().x, 8 - 14, 1e-5);
    EXPECT_NEAR(leafCopy.Position().y, -4, 1e-5);
    copy.SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(leafCopy.Position().x, -14, 1e-5);
    EXPECT_NEAR(leafCopy.Position().y, 0, 1e-5);
    expectLeaf(-3, 0, 0.5f, 0, 2);
}

// Ticks go to a list owned by the test, through a pointer that a copied component shares with its
// original.
struct TickJournal : ComponentBase<TickJournal> {
    std::string name;
    std::vector<std::string>* ticks = nullptr;
    TickJournal(std::string n, std::vector<std::string>& journal)
        : name(std::move(n)), ticks(&journal) {}
    void OnFrameTick() override { ticks->push_back(name); }
};

// The components that tick are kept from frame to frame; each kind of change between two
// frames shows in the next one.
TEST(Scene, TheFrameTicksFollowEveryChangeOfTheScene) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    std::vector<std::string> ticks;
    // Clears the list, runs one frame and returns a copy, so each check sees the ticks of its own
    // frame alone.
    auto frame = [&] {
        ticks.clear();
        engine.RunFrame(Time::kHeadlessFrame);
        return ticks;
    };
    using List = std::vector<std::string>;
    Entity& a = scene.CreateEntity("a");
    Entity& b = scene.CreateEntity("b");
    auto& ta = a.AddComponent<TickJournal>("a", ticks);
    b.AddComponent<TickJournal>("b", ticks);
    EXPECT_EQ(frame(), (List{"a", "b"}));
    EXPECT_EQ(frame(), (List{"a", "b"}));

    ta.SetEnabled(false);
    EXPECT_EQ(frame(), (List{"b"}));
    ta.SetEnabled(true);
    EXPECT_EQ(frame(), (List{"a", "b"}));

    a.SetActive(false);
    EXPECT_EQ(frame(), (List{"b"}));
    a.SetActive(true);
    EXPECT_EQ(frame(), (List{"a", "b"}));

    a.SetParent(&b);  // now after b in enumeration order
    EXPECT_EQ(frame(), (List{"b", "a"}));
    b.SetActive(false);  // takes its child along
    EXPECT_EQ(frame(), (List{}));
    // a was never switched off itself, so it comes back with its parent, as the next list shows.
    b.SetActive(true);

    Entity& c = scene.CreateEntity("c");
    auto& tc = c.AddComponent<TickJournal>("c", ticks);
    EXPECT_EQ(frame(), (List{"b", "a", "c"}));
    scene.Destroy(tc);
    // Destroyed before the frame, the component gets no tick in it, even though the removal itself
    // waits for the frame's end.
    EXPECT_EQ(frame(), (List{"b", "a"}));
    scene.Destroy(a);
    EXPECT_EQ(frame(), (List{"b"}));
    EXPECT_EQ(scene.FindObjectsOfType<TickJournal>().size(), 1u);

    Entity& d = scene.Copy(b, nullptr);
    d.SetName("d");
    // Renaming the entity does not touch the name inside the copied component, so the copy also
    // writes "b".
    EXPECT_EQ(frame(), (List{"b", "b"}));
}

// A component switched off by another during a pass gets no tick in it; one that comes
// alive during a pass waits for the next frame.
struct Switcher : ComponentBase<Switcher> {
    Component* victim = nullptr;
    Entity* parentForNew = nullptr;
    std::vector<std::string>* ticks = nullptr;
    void OnFrameTick() override {
        ticks->push_back("switcher");
        if (victim) {
            victim->SetEnabled(false);
            // Cleared after use, as is parentForNew below, so that each change happens in one pass
            // only.
            victim = nullptr;
        }
        if (parentForNew) {
            GetScene().CreateEntity("late", parentForNew).AddComponent<TickJournal>("late", *ticks);
            parentForNew = nullptr;
        }
    }
};

TEST(Scene, ChangesDuringAPassCountFromThatMoment) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    std::vector<std::string> ticks;
    using List = std::vector<std::string>;
    auto& switcher = scene.CreateEntity("switcher").AddComponent<Switcher>();
    switcher.ticks = &ticks;
    // Created after the switcher and so ticked after it: both the victim and the new child of this
    // entity lie ahead of the pass when the switcher changes them.
    Entity& later = scene.CreateEntity("later");
    auto& victim = later.AddComponent<TickJournal>("victim", ticks);
    engine.RunFrame(Time::kHeadlessFrame);
    EXPECT_EQ(ticks, (List{"switcher", "victim"}));

    ticks.clear();
    switcher.victim = &victim;
    switcher.parentForNew = &later;
    engine.RunFrame(Time::kHeadlessFrame);
    // Neither name may appear: "victim" would mean that the pass ignored the switch, "late" that
    // it took in a newcomer.
    EXPECT_EQ(ticks, (List{"switcher"}));
    ticks.clear();
    engine.RunFrame(Time::kHeadlessFrame);
    EXPECT_EQ(ticks, (List{"switcher", "late"}));
}

}  // namespace
