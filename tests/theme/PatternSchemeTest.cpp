/*
 * Checks how a level's place in the catalogue decides the patterns on its floor and walls, and how
 * a faulty pattern file is refused. The index picks a scheme, wrapping round at the end of the
 * list; the floor pattern then replaces the floor layer's picture, while the wall pattern becomes
 * a texture on the wall layer's material. Some tests build a whole level scene through the
 * harness, one wires the components by hand to watch a shared material, and the rest work on the
 * scheme list or the file alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "content/ContentError.h"
#include "content/GameAssets.h"
#include "engine/core/Engine.h"
#include "engine/render/TilemapRenderer.h"
#include "flow/SceneManager.h"
#include "progress/GameSession.h"
#include "tests/menus/TestCatalogue.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/TempFolder.h"
#include "theme/PatternSchemeRandomizer.h"

namespace glissade::testing {
namespace {

// Three looks: both patterns, no floor pattern, no wall pattern.
std::shared_ptr<PatternSchemeManager> ThreeSchemes() {
    auto patterns = std::make_shared<PatternSchemeManager>();
    // The order matters, as the tests below name schemes by position: index 5 is expected to give
    // the last one, since 5 mod 3 is 2.
    patterns->patternSchemes = {{"Both", "floor-linen", "wall-pattern-brick", ""},
                                {"Walls only", "", "wall-pattern-weave", ""},
                                {"Floor only", "floor-speckle", "", ""}};
    return patterns;
}

// The shipped assets with these patterns and a session whose level list holds the test
// level ("test") at `index`, among plain levels.
struct Catalogued {
    // An index of -1 renames no level, so the test level is in the catalogue's list nowhere.
    // Asking for two levels more than the index keeps the list from being empty even then, and
    // leaves room after the test level otherwise.
    Catalogued(int index, std::shared_ptr<const PatternSchemeManager> patterns) {
        auto catalogue = TestCatalogue(index + 2);
        if (index >= 0)
            catalogue->levels[static_cast<std::size_t>(index)].guid = "test";
        session->SetCatalogue(catalogue);
        assets.session = session;
        // Replaces the shipped patterns; the member initialiser has already filled `assets` by the
        // time this body runs.
        assets.patternSchemeManager = std::move(patterns);
    }
    // Must stay declared before the session, whose initialiser reads its path. Members are
    // destroyed in reverse, so the folder is also the last to go.
    TempFolder folder;
    std::shared_ptr<GameSession> session = std::make_shared<GameSession>(folder.Path());
    GameAssets assets = ShippedAssets();
};

const std::string kLevel = LevelText("#####\n#a..#\n#####\n");

// The scene must hold a tilemap layer of this name, as neither lookup is checked. The reference is
// good only while the level lives.
engine::TilemapRenderer& Layer(LevelHarness& level, const char* name) {
    return *level.Scene().Find(name)->GetComponent<engine::TilemapRenderer>();
}

// Compares addresses, so the scheme returned must be the manager's own entry and not an equal
// copy.
TEST(PatternSchemeRandomizer, LevelITakesSchemeIModTheCount) {
    const auto patterns = ThreeSchemes();
    for (int i : {0, 3, 6})
        EXPECT_EQ(PatternSchemeRandomizer::SchemeFor(*patterns, i), &patterns->patternSchemes[0]);
    EXPECT_EQ(PatternSchemeRandomizer::SchemeFor(*patterns, 4), &patterns->patternSchemes[1]);
    EXPECT_EQ(PatternSchemeRandomizer::SchemeFor(*patterns, 5), &patterns->patternSchemes[2]);
    // With no schemes there is no count to divide by, and the answer is null. That also makes the
    // temporary manager harmless here, since nothing points into it afterwards.
    EXPECT_EQ(PatternSchemeRandomizer::SchemeFor(PatternSchemeManager{}, 0), nullptr);
}

TEST(PatternSchemeRandomizer, ALevelSceneShowsThePatternsOfItsPlaceInTheList) {
    struct Case {
        int index;
        const char* floor;        // the floor tiles' picture
        const char* wallPattern;  // "" where the wall layer keeps no material
    };
    // Indexes 0, 3 and 6 all fall on scheme 0; 1 falls on the scheme without a floor pattern, 5 on
    // the one without a wall pattern. A missing floor pattern leaves the plain "floor" picture.
    for (const Case& c : {Case{0, "floor-linen", "wall-pattern-brick"},
                          Case{3, "floor-linen", "wall-pattern-brick"},
                          Case{6, "floor-linen", "wall-pattern-brick"},
                          Case{1, "floor", "wall-pattern-weave"},  // no floor pattern
                          Case{5, "floor-speckle", ""}}) {         // no wall pattern
        SCOPED_TRACE(c.index);
        Catalogued catalogued(c.index, ThreeSchemes());
        LevelHarness level(kLevel, catalogued.assets);
        EXPECT_EQ(Layer(level, "Floor").picture, c.floor);
        const auto& material = Layer(level, "Wall").material;
        // Tests the first character, so an empty string takes the branch that expects no material.
        if (*c.wallPattern) {
            ASSERT_NE(material, nullptr);
            EXPECT_EQ(material->GetTexture(engine::kPatternTexture), c.wallPattern);
        } else {
            EXPECT_EQ(material, nullptr);
        }
        // Holds in all five cases: a wall pattern is added through the material and never takes
        // the place of the picture, unlike a floor pattern.
        EXPECT_EQ(Layer(level, "Wall").picture, "wall");
    }
}

TEST(PatternSchemeRandomizer, ALevelOutsideTheListOrAnEmptyListKeepsThePlainLook) {
    for (bool emptyList : {false, true}) {
        // The two rounds fail to find a scheme for different reasons: first a full list but no
        // place in the catalogue, then place 0 but an empty list.
        Catalogued catalogued(emptyList ? 0 : -1, emptyList
                                                      ? std::make_shared<PatternSchemeManager>()
                                                      : ThreeSchemes());
        LevelHarness level(kLevel, catalogued.assets);
        EXPECT_EQ(Layer(level, "Floor").picture, "floor");
        EXPECT_EQ(Layer(level, "Wall").material, nullptr);
    }
}

TEST(PatternSchemeRandomizer, AWallPatternGoesOnAMaterialOfItsOwnAndNoneLeavesTheSharedOne) {
    auto shared = std::make_shared<engine::Material>();
    // A property that has nothing to do with patterns, there to show whether the wall's own
    // material starts as a copy of the shared one.
    shared->SetFloat("_Amount", 0.5f);
    for (int index : {0, 2}) {  // with a wall pattern, without
        SCOPED_TRACE(index);
        TempFolder folder;
        auto session = std::make_shared<GameSession>(folder.Path());
        session->SetCatalogue(TestCatalogue(3));
        engine::Engine engine;
        engine::Scene& scene = engine.CurrentScene();
        engine::TilemapRenderer* wall = nullptr;
        {
            // The batch spans creation and wiring, because the fields are filled in only after
            // AddComponent returns. It closes before the checks, which need the pattern already
            // applied.
            engine::Scene::Batch batch(scene);
            auto& controller = scene.CreateEntity("Level").AddComponent<SceneManager>();
            controller.session = session;
            controller.sceneReference = std::make_shared<const SceneReference>(
                session->Catalogue().levels[static_cast<std::size_t>(index)]);
            wall = &scene.CreateEntity("Wall").AddComponent<engine::TilemapRenderer>("wall", 2);
            wall->material = shared;
            auto& patterns = scene.CreateEntity("Patterns").AddComponent<PatternSchemeRandomizer>();
            patterns.PatternSchemeManager = ThreeSchemes();
            patterns.WallLayerRenderer = engine::HandleTo(wall);
            // The randomizer gets its index through this interface, from the level reference given
            // to the controller above. Only the wall renderer is wired, so the floor patterns of
            // schemes 0 and 2 play no part.
            patterns.LevelIndexSource = engine::HandleTo<ILevelIndexSource>(&controller);
        }
        EXPECT_TRUE(shared->textures.empty());  // never written to
        if (index == 0) {
            // Compares pointers: the wall must have left the shared material, or its pattern would
            // show on whatever else uses it.
            ASSERT_NE(wall->material, shared);
            EXPECT_EQ(wall->material->GetTexture(engine::kPatternTexture), "wall-pattern-brick");
            EXPECT_EQ(wall->material->GetFloat("_Amount"), 0.5f);  // the rest kept
        } else {
            EXPECT_EQ(wall->material, shared);
        }
    }
}

TEST(PatternSchemes, TheShippedListCoversPlainFloorsAndPlainWalls) {
    const auto& patterns = ShippedAssets().patternSchemeManager->patternSchemes;
    ASSERT_GE(patterns.size(), 4u);
    EXPECT_TRUE(patterns[0].floorPattern.empty() && patterns[0].wallPattern.empty());
    // A scheme with neither pattern counts in both of the first two. Four entries can therefore
    // meet the minimums: one plain, one without a floor pattern, one without a wall pattern and
    // one with both.
    int withoutFloor = 0, withoutWall = 0, withBoth = 0;
    for (const PatternScheme& p : patterns) {
        withoutFloor += p.floorPattern.empty();
        withoutWall += p.wallPattern.empty();
        withBoth += !p.floorPattern.empty() && !p.wallPattern.empty();
    }
    EXPECT_GE(withoutFloor, 2);
    EXPECT_GE(withoutWall, 2);
    EXPECT_GE(withBoth, 1);
}

TEST(PatternSchemes, ABadPatternFileIsRefusedWithItsLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* expected;  // after "patterns.toml:"
    };
    // Positions are line and column, and for a bad key or value the column is where the value
    // starts: in `flor = "floor-linen"` the quote is character 8. A missing key is placed at its
    // table's heading. The unclosed string expects only its line, leaving the wording free.
    const Case cases[] = {
        {"", " expected one or more [[pattern]] tables"},
        {"[[pattern]]\nname = \"A\"\nflor = \"floor-linen\"\n",
         "3:8: unknown key 'flor' in a pattern"},
        {"[[pattern]]\nname = \"A\"\nfloor = \"wall-pattern-brick\"\n",
         "3:9: unknown floor pattern 'wall-pattern-brick'"},
        {"[[pattern]]\nname = \"A\"\n\n[[pattern]]\nname = \"B\"\nwall = \"bricks\"\n",
         "6:8: unknown wall pattern 'bricks'"},
        {"[[pattern]]\nname = \"A\"\nwall = 3\n", "3:8: 'wall' must be"},
        {"[[pattern]]\nfloor = \"floor-linen\"\n", "1:1: missing key 'name'"},
        {"pattern = 1\n", " expected one or more [[pattern]] tables"},
        {"[[pattern]]\nname = \"A\n", "2:"},
    };
    TempFolder folder;
    const auto file = folder.Path() / "patterns.toml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load. Opening it also clears the previous case's text.
        std::ofstream(file) << c.text;
        try {
            LoadPatternSchemes(file);
            // Reached only if nothing was thrown. It records the failure without stopping, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("patterns.toml:" + std::string(c.expected)), std::string::npos)
                << message;
        }
    }
}

}  // namespace
}  // namespace glissade::testing
