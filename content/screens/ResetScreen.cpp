/*
 * Builds a question, a warning and two buttons on a menu screen, and ties each button to a method
 * of that screen's MainMenu. Each of the four gets its upright place when it is made, then a
 * second one for the turned screen through the shared TurnedLayout. Only the red button leads to
 * ResetGame; the other calls StartGame.
 */
#include "content/screens/ResetScreen.h"

#include "content/templates/MenuScreenTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "menus/MainMenu.h"
#include "menus/TurnedLayout.h"
#include "theme/UIColorSetter.h"

namespace glissade {

namespace {

constexpr engine::Vec2 kButtonSize{760, 150};
// The confirm button's red: it cannot be taken back.
constexpr engine::Color kWarningFill{0.72f, 0.15f, 0.13f, 1};

// A paragraph in the interface colour.
engine::UIText& AddText(engine::Scene& scene, engine::Entity& parent, const char* name,
                        const char* words, float y, engine::Vec2 size, float fontSize) {
    engine::Entity& entity = scene.CreateEntity(name, &parent);
    entity.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, size);
    auto& text = entity.AddComponent<engine::UIText>(words, fontSize);
    entity.AddComponent<UIColorSetter>();
    text.wrap = true;
    // The words may shrink to 60% of the size asked for, so the question goes from 80 down to 48
    // at the least.
    text.autoSize = true;
    text.maxFontSize = fontSize;
    text.minFontSize = fontSize * 0.6f;
    return text;
}

}  // namespace

void BuildResetScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    const MenuScreen screen = AddMenuScreen(scene, assets, "Reset Game");
    engine::Entity& content = *screen.content;

    // Turned, the question and the warning over the two buttons side by side.
    const engine::Vec2 middle{0.5f, 0.5f};
    TurnedLayout& layout = *screen.layout;
    // The component's entity must already have a RectTransform, since the pointer is dereferenced
    // unchecked.
    const auto turned = [&](engine::Component& c, engine::Vec2 position, engine::Vec2 size) {
        layout.Add(*c.GetEntity().GetComponent<engine::RectTransform>(),
                   RectPlacement::At(middle, middle, position, size));
    };
    engine::UIText& question =
        AddText(scene, content, "Question", "Reset the game?", 440, {900, 130}, 80);
    question.bold = true;
    turned(question, {0, 330}, {900, 130});
    turned(AddText(scene, content, "Warning",
                   "Every solved level and every star is cleared, and the levels lock again. "
                   "This cannot be undone.\nYour settings stay as they are.",
                   190, {900, 340}, 58),
           {0, 90}, {1300, 260});

    engine::UIButton& reset = AddMenuButton(scene, content, "Reset Button", "Reset", {0, -170},
                                            kButtonSize, kWarningFill, engine::Color::White());
    // Half a width plus 40 puts the centres at -420 and 420, which leaves 80 units between the two
    // buttons.
    turned(reset, {-kButtonSize.x / 2 - 40, -220}, kButtonSize);
    // The click holds a handle, not a reference, and looks the menu up at each tap: if it is gone,
    // nothing happens.
    reset.Click.Subscribe([menu = engine::HandleTo(screen.mainMenu)] {
        if (MainMenu* live = menu.Get())
            live->ResetGame();
    });
    engine::UIButton& cancel =
        AddMenuButton(scene, content, "Cancel Button", "Cancel", {0, -360}, kButtonSize);
    turned(cancel, {kButtonSize.x / 2 + 40, -220}, kButtonSize);
    cancel.Click.Subscribe([menu = engine::HandleTo(screen.mainMenu)] {
        if (MainMenu* live = menu.Get())
            live->StartGame();
    });
}

}  // namespace glissade
