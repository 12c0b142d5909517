/*
 * Checks that colour setter components paint what sits on their entity from the colour scheme
 * found in the scene. The early tests build small scenes by hand inside a `Scene::Batch`: setters
 * do their painting once the batch closes, so expectations on colours come after its block.
 * Expected values come from a two-scheme list in which levels use index 1 and the menu theme index
 * 0, so a mix-up of source or colour gives a different value. The last two tests run a whole level
 * through `LevelHarness` instead, covering the board, the controls and the cover shown on leaving
 * the level.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/SceneManager.h"
#include "flow/SceneTransition.h"
#include "tests/support/LevelHarness.h"
#include "theme/FloorColorSetter.h"
#include "theme/IColorSchemeSource.h"
#include "theme/MenuColorTheme.h"
#include "theme/ParticleSystemColorSetter.h"
#include "theme/TilemapWallColorSetter.h"
#include "theme/UIBlockColorSetter.h"
#include "theme/UIColorSetter.h"
#include "theme/UIFloorColorSetter.h"
#include "theme/UIHighlightColorSetter.h"
#include "theme/UIWallColorSetter.h"

namespace glissade::testing {
namespace {

using engine::Color;

// A scheme whose five widget colours all differ, so a setter taking the wrong one shows.
ColorScheme Distinct(float shift) {
    // The shift moves one channel of each colour, so two schemes built with different shifts share
    // none of the five. With 0.05 the block's blue is 0.8 + 0.025 = 0.825 against 0.8 unshifted,
    // and the floor's is 0.85 against 0.9.
    ColorScheme s;
    s.UI = {0.1f + shift, 0.2f, 0.3f, 1};
    s.UIHighlight = {0.9f, 0.6f + shift, 0.1f, 1};
    s.wall = {0.3f, 0.25f + shift, 0.2f, 1};
    s.floor = {0.95f, 0.93f, 0.9f - shift, 1};
    s.block = {0.1f, 0.4f, 0.8f + shift / 2, 1};
    return s;
}

std::shared_ptr<ColorSchemeManager> Schemes() {
    auto schemes = std::make_shared<ColorSchemeManager>();
    schemes->colorSchemes = {Distinct(0), Distinct(0.05f)};
    return schemes;
}

// A level controller showing scheme 1 of the list.
SceneManager& AddLevel(engine::Scene& scene, std::shared_ptr<const ColorSchemeManager> schemes) {
    auto& controller = scene.CreateEntity("Level").AddComponent<SceneManager>();
    // The fields are filled in after AddComponent, so callers keep a batch open around this call;
    // the controller must have its list and its level before creation runs.
    controller.colorSchemeManager = std::move(schemes);
    SceneReference level;
    level.guid = "level";
    level.colorSchemeIndex = 1;
    controller.sceneReference = std::make_shared<const SceneReference>(level);
    return controller;
}

// The theme is given no index. The tests expect it to use entry 0, which tells it apart from a
// level made by `AddLevel`.
MenuColorTheme& AddMenuTheme(engine::Scene& scene,
                             std::shared_ptr<const ColorSchemeManager> schemes) {
    auto& theme = scene.CreateEntity("Menu").AddComponent<MenuColorTheme>();
    theme.colorSchemeManager = std::move(schemes);
    return theme;
}

// Borrowed pointers to components of a scene entity; use them only while the engine that holds the
// scene is alive.
struct Widget {
    engine::UIImage* image;
    engine::UIText* text;
};

// An entity with an image and a label, both white, and the setter made by `addSetter`.
Widget AddWidget(engine::Scene& scene, const std::function<void(engine::Entity&)>& addSetter) {
    engine::Entity& e = scene.CreateEntity("Widget");
    Widget w{&e.AddComponent<engine::UIImage>("ui-panel"), &e.AddComponent<engine::UIText>("Hi")};
    addSetter(e);
    return w;
}

TEST(UIColorSetter, EachKindPaintsTheImageAndTheLabelOfItsEntityInItsOwnColour) {
    auto schemes = Schemes();
    // A reference into the shared list, so the list must not be changed while the test runs.
    const ColorScheme& level = schemes->colorSchemes[1];
    struct Case {
        const char* kind;
        std::function<void(engine::Entity&)> add;
        Color expected;
    };
    const Case cases[] = {
        {"UIColorSetter", [](engine::Entity& e) { e.AddComponent<UIColorSetter>(); }, level.UI},
        {"UIBlockColorSetter", [](engine::Entity& e) { e.AddComponent<UIBlockColorSetter>(); },
         level.block},
        {"UIFloorColorSetter", [](engine::Entity& e) { e.AddComponent<UIFloorColorSetter>(); },
         level.floor},
        {"UIHighlightColorSetter",
         [](engine::Entity& e) { e.AddComponent<UIHighlightColorSetter>(); }, level.UIHighlight},
        {"UIWallColorSetter", [](engine::Entity& e) { e.AddComponent<UIWallColorSetter>(); },
         level.wall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new engine for each kind keeps one widget and one controller in the scene, so no
        // earlier setter or level can supply the colour.
        engine::Engine engine;
        engine::Scene& scene = engine.CurrentScene();
        // Declared outside the batch, because the checks need the pointers after the batch has
        // closed.
        Widget w{};
        {
            engine::Scene::Batch batch(scene);
            // The widget is built before the controller: the setter waits for creation.
            w = AddWidget(scene, c.add);
            AddLevel(scene, schemes);
        }
        // For `UIBlockColorSetter`, for example, both must equal {0.1, 0.4, 0.825, 1}, the block
        // colour of scheme 1; white would mean that the setter never painted.
        EXPECT_EQ(w.image->color, c.expected);
        EXPECT_EQ(w.text->color, c.expected);
    }
}

// A setter has to cope with either component missing, and with both missing. The third entity has
// no expectation of its own: it passes if closing the batch does not fail.
TEST(UIColorSetter, AWidgetWithOnlyALabelOrOnlyAnImageTakesTheColourToo) {
    auto schemes = Schemes();
    engine::Engine engine;
    engine::Scene& scene = engine.CurrentScene();
    engine::UIText* text = nullptr;
    engine::UIImage* image = nullptr;
    {
        engine::Scene::Batch batch(scene);
        AddLevel(scene, schemes);
        engine::Entity& label = scene.CreateEntity("Label");
        text = &label.AddComponent<engine::UIText>("Hi");
        label.AddComponent<UIHighlightColorSetter>();
        engine::Entity& picture = scene.CreateEntity("Picture");
        image = &picture.AddComponent<engine::UIImage>("star");
        picture.AddComponent<UIHighlightColorSetter>();
        scene.CreateEntity("Nothing").AddComponent<UIHighlightColorSetter>();  // nothing to paint
    }
    EXPECT_EQ(text->color, schemes->colorSchemes[1].UIHighlight);
    EXPECT_EQ(image->color, schemes->colorSchemes[1].UIHighlight);
}

TEST(UIColorSetter, OnAMenuScreenTheThemeColoursTheWidgetsButIsNoLevelsScheme) {
    auto schemes = Schemes();
    engine::Engine engine;
    engine::Scene& scene = engine.CurrentScene();
    Widget w{};
    {
        engine::Scene::Batch batch(scene);
        AddMenuTheme(scene, schemes);
        // The home screen's controller, which loads levels but has none of its own.
        auto& controller = scene.CreateEntity("Loader").AddComponent<SceneManager>();
        // It has the list but no `sceneReference`, and that is what makes it a controller without
        // a level. Having a list must not be enough to count as one.
        controller.colorSchemeManager = schemes;
        w = AddWidget(scene, [](engine::Entity& e) { e.AddComponent<UIColorSetter>(); });
    }
    EXPECT_EQ(w.image->color, schemes->colorSchemes[0].UI);
    EXPECT_EQ(w.text->color, schemes->colorSchemes[0].UI);
    // Gadgets and level displays still see no level.
    EXPECT_EQ(LevelColorScheme(scene), nullptr);
    // Pointers are compared, not colours: the lookup must hand back the entry of the shared list
    // itself, not an equal copy.
    EXPECT_EQ(SceneColorScheme(scene), &schemes->colorSchemes[0]);
}

// The first block asks the two lookups directly, with no widget involved; the second builds a
// widget in a scene that has neither a theme nor a controller.
TEST(UIColorSetter, ALevelsSchemeWinsOverAThemeAndNoSourceLeavesTheWidgetAsBuilt) {
    auto schemes = Schemes();
    {
        engine::Engine engine;
        engine::Scene& scene = engine.CurrentScene();
        engine::Scene::Batch batch(scene);
        // The order matters: a lookup that merely took the first source in the scene would return
        // the theme's entry 0 and fail here.
        AddMenuTheme(scene, schemes);  // first in the scene
        AddLevel(scene, schemes);
        // Asked while the batch is still open, so the lookup must already find sources that were
        // added but whose creation is still waiting.
        EXPECT_EQ(SceneColorScheme(scene), &schemes->colorSchemes[1]);
        EXPECT_EQ(LevelColorScheme(scene), &schemes->colorSchemes[1]);
    }
    {
        engine::Engine engine;
        engine::Scene& scene = engine.CurrentScene();
        Widget w{};
        {
            engine::Scene::Batch batch(scene);
            w = AddWidget(scene, [](engine::Entity& e) { e.AddComponent<UIColorSetter>(); });
            // Grey is set after the setter is added but before the batch closes. A setter that
            // fell back to white would leave the image looking right and be caught by the label.
            w.text->color = {0.5f, 0.5f, 0.5f, 1};
        }
        EXPECT_EQ(w.image->color, Color::White());
        EXPECT_EQ(w.text->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    }
}

// The same `FloorColorSetter` is put on a sprite in one entity and on a tilemap in another, so it
// must find out which of the two it has to tint.
TEST(BoardColorSetters, TheFloorSpriteOrLayerAndTheWallLayerTakeTheSchemesColours) {
    auto schemes = Schemes();
    const ColorScheme& level = schemes->colorSchemes[1];
    engine::Engine engine;
    engine::Scene& scene = engine.CurrentScene();
    engine::SpriteRenderer* floorSprite = nullptr;
    engine::Tilemap* floorTiles = nullptr;
    engine::Tilemap* wallTiles = nullptr;
    {
        engine::Scene::Batch batch(scene);
        AddLevel(scene, schemes);
        engine::Entity& sprite = scene.CreateEntity("Floor Sprite");
        floorSprite = &sprite.AddComponent<engine::SpriteRenderer>("floor", Color::White(), 0);
        sprite.AddComponent<FloorColorSetter>();
        engine::Entity& layer = scene.CreateEntity("Floor Layer");
        floorTiles = &layer.AddComponent<engine::Tilemap>();
        layer.AddComponent<FloorColorSetter>();
        engine::Entity& walls = scene.CreateEntity("Wall");
        wallTiles = &walls.AddComponent<engine::Tilemap>();
        walls.AddComponent<TilemapWallColorSetter>();
    }
    EXPECT_EQ(floorSprite->GetColor(), level.floor);
    EXPECT_EQ(floorTiles->Tint(), level.floor);
    EXPECT_EQ(wallTiles->Tint(), level.wall);
}

// The setter gives the system a range, from highlight to block colour, for sparks and for trails.
// The test checks the range first and then the colours that really come out of it.
TEST(ParticleSystemColorSetter, SparksAndTrailsTakeColoursBetweenTheHighlightAndTheBlocks) {
    auto schemes = Schemes();
    const ColorScheme& level = schemes->colorSchemes[1];
    engine::Engine engine;
    engine::Scene& scene = engine.CurrentScene();
    engine::ParticleSystem* sparks = nullptr;
    {
        engine::Scene::Batch batch(scene);
        AddLevel(scene, schemes);
        engine::Entity& burst = scene.CreateEntity("Burst");
        sparks = &burst.AddComponent<engine::ParticleSystem>();
        sparks->count = 60;
        sparks->trailLength = 3;
        burst.AddComponent<ParticleSystemColorSetter>();
    }
    EXPECT_EQ(sparks->startColorMin, level.UIHighlight);
    EXPECT_EQ(sparks->startColorMax, level.block);
    EXPECT_EQ(sparks->trailColorMin, level.UIHighlight);
    EXPECT_EQ(sparks->trailColorMax, level.block);

    engine.RunFrames(4);  // emitted on the first frame, trails laid since
    // Every colour lies on the line from the highlight to the block colour.
    auto onRange = [&](Color c) {
        // Works back from red to the place on the line, then checks green and blue against it. A
        // red of 0.5 gives (0.5 - 0.9) / (0.1 - 0.9) = 0.5, so green must be near 0.525 and blue
        // near 0.4625. This needs the two end colours to differ in red, or it would divide by
        // zero. Alpha is not compared.
        const float t = (c.r - level.UIHighlight.r) / (level.block.r - level.UIHighlight.r);
        const Color expected = engine::Lerp(level.UIHighlight, level.block, t);
        return t >= -1e-4f && t <= 1 + 1e-4f && std::abs(c.g - expected.g) < 1e-3f &&
               std::abs(c.b - expected.b) < 1e-3f;
    };
    const auto particles = sparks->Particles();
    // Fixes the number before the loop, which would pass without checking anything if no sparks
    // were alive.
    ASSERT_EQ(particles.size(), 60u);
    for (const auto* p : particles)
        EXPECT_TRUE(onRange(p->GetColor()));
    const auto trails = sparks->TrailPoints();
    // The same guard for the trails; their number is left open.
    ASSERT_FALSE(trails.empty());
    for (const auto& point : trails)
        EXPECT_TRUE(onRange(point.color));
}

TEST(ColorSetters, InALevelSceneTheBoardAndControlsTakeTheLevelsScheme) {
    LevelHarness level(LevelText("#####\n#a.x#\n#####\n",
                                 "a = { block = \"draggable\" }\n"
                                 "x = { pad = \"target\" }"));
    engine::Scene& scene = level.Scene();
    // Dereferenced at once, so the harness must have built a scene in which a level's scheme is
    // found.
    const ColorScheme& scheme = *LevelColorScheme(scene);
    EXPECT_EQ(scene.Find("Wall")->GetComponent<engine::Tilemap>()->Tint(), scheme.wall);
    EXPECT_EQ(scene.Find("Floor")->GetComponent<engine::Tilemap>()->Tint(), scheme.floor);
    engine::Entity* back = scene.Find("Back Button");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetComponent<engine::UIImage>()->color, scheme.UI);
    // The caption lies on a button painted in the UI colour, so it takes the floor colour to stand
    // out from it.
    EXPECT_EQ(back->FindChild("Label")->GetComponent<engine::UIText>()->color, scheme.floor);
    EXPECT_EQ(scene.Find("Title")->GetComponent<engine::UIText>()->color, scheme.UI);
}

TEST(ColorSetters, TheTransitionCoverTakesTheBlocksColourAndStillFadesInFromClear) {
    LevelHarness level(LevelText("#####\n#a..#\n#####\n"));
    // Copied, not referenced: the level is left on the next line, and the expected colour must not
    // depend on what happens to its scheme.
    const ColorScheme scheme = *LevelColorScheme(level.Scene());
    level.Scene().FindObjectOfType<SceneManager>()->LevelCompleted(false);  // back to the menu
    // Looks the cover up again on each call, through the current scene, so no pointer is kept
    // across frames. A missing step on the way gives null, which the assertions below report.
    auto cover = [&]() -> engine::UIImage* {
        engine::Entity* graphic = level.Scene().Find(SceneTransition::motionGraphicsName);
        engine::Entity* child = graphic ? graphic->FindChild("Cover") : nullptr;
        return child ? child->GetComponent<engine::UIImage>() : nullptr;
    };
    level.RunFrames(1);  // made at the end of the frame, its fade begun
    ASSERT_NE(cover(), nullptr);
    const Color first = cover()->color;
    // Both alphas are set to 1 so that only the hue is compared; the cover is still nearly clear
    // at this point, and its alpha is checked on its own below.
    EXPECT_EQ((Color{first.r, first.g, first.b, 1}),
              (Color{scheme.block.r, scheme.block.g, scheme.block.b, 1}));
    EXPECT_LT(first.a, 0.1f);  // never a frame of it opaque
    level.RunFrames(10);
    ASSERT_NE(cover(), nullptr);
    // Ten more frames must add over 0.2 of alpha, which shows that painting the cover did not stop
    // its fade.
    EXPECT_GT(cover()->color.a, first.a + 0.2f);
}

}  // namespace
}  // namespace glissade::testing
