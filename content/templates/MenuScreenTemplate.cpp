/*
 * Builds the parts that menu screens have in common and returns pointers to them, so that a screen
 * can add its own content. One scheme index, taken from the player's preferences when there is a
 * session, decides both the colours read directly and those the widgets' setters apply. Upright
 * placements are set on the rectangles themselves, and the turned ones are handed to the layout.
 * The title decides the shape: with one there is a band and a back button, without one the content
 * takes the whole safe area.
 */
#include "content/templates/MenuScreenTemplate.h"

#include "content/pictures/PictureFactory.h"
#include "content/templates/TransitionTemplates.h"
#include "content/templates/UiPanel.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "menus/AndroidBackButton.h"
#include "menus/MainMenu.h"
#include "menus/TurnedLayout.h"
#include "progress/GameSession.h"
#include "theme/MenuColorTheme.h"
#include "theme/UIColorSetter.h"
#include "theme/UIFloorColorSetter.h"

namespace glissade {

namespace {

// A button's caption's font size, of the button's height.
constexpr float kCaptionScale = 0.48f;

}  // namespace

// Without a session there are no preferences to read, so the default index stands.
int MenuColorSchemeIndex(const GameAssets& assets) {
    // The scheme the player chose for every level dresses the menus too.
    if (!assets.session)
        return kMenuColorSchemeIndex;
    return assets.colorSchemeManager->ShownScheme(kMenuColorSchemeIndex,
                                                  assets.session->Preferences().colourScheme);
}

// The reference points into the manager's list, and a menu screen keeps its address, so the list
// must outlive the screen and keep its elements in place. An index outside the list throws; a
// negative one does too, since the cast turns it into a huge number.
const ColorScheme& MenuColorScheme(const GameAssets& assets) {
    return assets.colorSchemeManager->colorSchemes.at(
        static_cast<std::size_t>(MenuColorSchemeIndex(assets)));
}

engine::UIButton& AddMenuButton(engine::Scene& scene, engine::Entity& parent, const char* name,
                                const char* caption, engine::Vec2 position, engine::Vec2 size) {
    engine::UIButton& button = AddMenuButton(scene, parent, name, caption, position, size,
                                             engine::Color::White(), engine::Color::White());
    button.GetEntity().AddComponent<UIColorSetter>();
    // Finds the caption by the name the other overload gives it, so the two names have to change
    // together.
    button.GetEntity().FindChild("Caption")->AddComponent<UIFloorColorSetter>();
    return button;
}

// Adds no colour setters, so the given colours stay whatever the scene's scheme is; the overload
// above builds on this one and adds them.
engine::UIButton& AddMenuButton(engine::Scene& scene, engine::Entity& parent, const char* name,
                                const char* caption, engine::Vec2 position, engine::Vec2 size,
                                engine::Color fill, engine::Color text) {
    engine::Entity& entity = scene.CreateEntity(name, &parent);
    entity.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    AddUiPanel(entity, fill, size.y / 2);
    auto& button = entity.AddComponent<engine::UIButton>();
    engine::Entity& label = scene.CreateEntity("Caption", &entity);
    label.AddComponent<engine::RectTransform>().Stretch(24, 8, 24, 8);
    // About 2.5 mm of capital letters on a phone in a button at the least height.
    auto& words = label.AddComponent<engine::UIText>(caption, size.y * kCaptionScale);
    words.bold = true;
    words.color = text;
    words.autoSize = true;
    // Both limits follow the button's height: at 126 units the caption runs from 31.5 up to about
    // 60.5, the size it is created with.
    words.minFontSize = size.y * 0.25f;
    words.maxFontSize = size.y * kCaptionScale;
    return button;
}

MenuScreen AddMenuScreen(engine::Scene& scene, const GameAssets& assets, const char* title) {
    const ColorScheme& scheme = MenuColorScheme(assets);
    MenuScreen screen;
    screen.scheme = &scheme;

    engine::Entity& cameraEntity = scene.CreateEntity("Main Camera");
    cameraEntity.SetPosition({0, 0, -10});
    auto& camera = cameraEntity.AddComponent<engine::Camera>();
    camera.backgroundColor = scheme.floor;

    engine::Entity& root = scene.CreateEntity("Menu Canvas");
    // The canvas turns with the screen: a unit, and so a button, is as large on a turned
    // phone as on an upright one, and the screen arranges itself for the wider shape.
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.turnWithScreen = true;
    auto& layout = root.AddComponent<TurnedLayout>();
    layout.canvas = engine::HandleTo(&canvas);
    screen.layout = &layout;
    // The screen has no level: its widgets take the menus' scheme.
    auto& theme = root.AddComponent<MenuColorTheme>();
    theme.colorSchemeManager = assets.colorSchemeManager;
    // The same index that chose the scheme above, so the setters' colours agree with the camera's
    // background.
    theme.colorSchemeIndex = MenuColorSchemeIndex(assets);
    auto& menu = root.AddComponent<MainMenu>();
    menu.session = assets.session;
    menu.links = assets.makerLinks;
    screen.canvas = &root;
    screen.mainMenu = &menu;

    engine::Entity& safe = scene.CreateEntity("Safe Area", &root);
    safe.AddComponent<engine::RectTransform>().Stretch();
    safe.AddComponent<engine::SafeArea>();
    screen.safeArea = &safe;

    engine::Entity& content = scene.CreateEntity("Content", &safe);
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    // Tests for a null pointer, here and below: an empty title still gets the band and the back
    // button.
    contentRect.Stretch(0, 0, 0, title ? kMenuTitleBandHeight : 0);
    layout.Add(contentRect,
               RectPlacement::Stretched(0, 0, 0, title ? kMenuTitleBandHeightTurned : 0));
    screen.content = &content;

    if (title) {
        engine::Entity& band = scene.CreateEntity("Title Band", &safe);
        auto& bandRect = band.AddComponent<engine::RectTransform>();
        bandRect.BandAlongTop(kMenuTitleBandHeight);
        // A strip along the top edge, 170 units tall when turned against 240 upright; the
        // content's upper inset changes by the same amounts, so the two keep meeting.
        layout.Add(bandRect, {{0, 1}, {1, 1}, {0, -kMenuTitleBandHeightTurned}, {0, 0}});
        engine::Entity& heading = scene.CreateEntity("Title", &band);
        // The back button ends at 40 + 240 = 280 units from the left, so an inset of 300 leaves 20
        // between them; the same inset on the right keeps the title centred.
        heading.AddComponent<engine::RectTransform>().Stretch(300, 20, 300, 20);
        auto& text = heading.AddComponent<engine::UIText>(title, 92);
        text.bold = true;
        heading.AddComponent<UIColorSetter>();
        text.autoSize = true;
        text.minFontSize = 48;
        text.maxFontSize = 92;

        engine::Entity& backHolder = scene.CreateEntity("Back", &band);
        // The menu button is centred in its parent, so this holder of the same size carries the
        // placement at the band's left edge.
        backHolder.AddComponent<engine::RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {40, 0},
                                                               {240, kMenuButtonMinHeight});
        engine::UIButton& back = AddMenuButton(scene, backHolder, "Back Button", "Back", {0, 0},
                                               {240, kMenuButtonMinHeight});
        back.GetEntity().AddComponent<AndroidBackButton>();
        // Captures a handle rather than a reference, so a click after the menu is gone does
        // nothing.
        back.Click.Subscribe([m = engine::HandleTo(&menu)] {
            if (MainMenu* live = m.Get())
                live->StartGame();
        });
        // Set only on a titled screen; otherwise it stays null, and callers have to allow for
        // that.
        screen.backButton = &back;
    }

    AddSceneTransition(scene);
    return screen;
}

}  // namespace glissade
