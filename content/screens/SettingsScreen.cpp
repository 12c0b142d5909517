#include "content/screens/SettingsScreen.h"

#include "content/pictures/SoundIcons.h"
#include "content/templates/MenuScreenTemplate.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "menus/ColourSchemeUI.h"
#include "menus/InstallUI.h"
#include "menus/LinkNotice.h"
#include "menus/MainMenu.h"
#include "menus/SoundUI.h"
#include "menus/StatisticsUI.h"
#include "menus/TurnedLayout.h"
#include "menus/VibrationUI.h"
#include "theme/UIColorSetter.h"
#include "theme/UIFloorColorSetter.h"

namespace glissade {

namespace {

// One column of buttons in the middle of the screen, in canvas units: the same on a phone
// and, smaller, in the middle of a landscape window.
constexpr engine::Vec2 kButtonSize{900, 140};
constexpr float kButtonStep = 172;
// The sound button's icon, left of its caption.
constexpr float kIconSide = 116;
constexpr float kIconInset = 40;

using Action = void (MainMenu::*)();

engine::UIButton& AddLinkButton(engine::Scene& scene, const MenuScreen& screen, const char* name,
                                const char* caption, float y, Action action) {
    engine::UIButton& button =
        AddMenuButton(scene, *screen.content, name, caption, {0, y}, kButtonSize);
    button.Click.Subscribe([menu = engine::HandleTo(screen.mainMenu), action] {
        if (MainMenu* live = menu.Get())
            (live->*action)();
    });
    return button;
}

engine::UIButton& AddSoundButton(engine::Scene& scene, const MenuScreen& screen,
                                 const GameAssets& assets, float y) {
    engine::UIButton& button = AddMenuButton(scene, *screen.content, "Sound Button",
                                             SoundUI::kSoundOnCaption, {0, y}, kButtonSize);
    engine::Entity& entity = button.GetEntity();

    // The caption moves right of the icon, and the two stay centred on the button together.
    engine::Entity* caption = entity.FindChild("Caption");
    caption->GetComponent<engine::RectTransform>()->Stretch(kIconInset + kIconSide + 24, 8,
                                                            kIconInset + 24, 8);
    engine::Entity& icon = scene.CreateEntity("Icon", &entity);
    icon.AddComponent<engine::RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {kIconInset, 0},
                                                     {kIconSide, kIconSide});
    auto& image = icon.AddComponent<engine::UIImage>(kSoundOnIcon);
    icon.AddComponent<UIFloorColorSetter>();
    image.preserveAspect = true;
    image.raycastTarget = false;

    auto& sound = entity.AddComponent<SoundUI>();
    sound.session = assets.session;
    sound.ButtonCaption = engine::HandleTo(caption->GetComponent<engine::UIText>());
    sound.ButtonImage = engine::HandleTo(&image);
    sound.SoundOnSprite = kSoundOnIcon;
    sound.SoundOffSprite = kSoundOffIcon;
    button.Click.Subscribe([handle = engine::HandleTo(&sound)] {
        if (SoundUI* live = handle.Get())
            live->ToggleSound();
    });
    return button;
}

engine::UIButton& AddStatisticsButton(engine::Scene& scene, const MenuScreen& screen,
                                      const GameAssets& assets, float y) {
    engine::UIButton& button = AddMenuButton(scene, *screen.content, "Statistics Button",
                                             StatisticsUI::kSharingCaption, {0, y}, kButtonSize);
    auto& statistics = button.GetEntity().AddComponent<StatisticsUI>();
    statistics.session = assets.session;
    statistics.ButtonCaption =
        engine::HandleTo(button.GetEntity().FindChild("Caption")->GetComponent<engine::UIText>());
    button.Click.Subscribe([handle = engine::HandleTo(&statistics)] {
        if (StatisticsUI* live = handle.Get())
            live->Toggle();
    });
    return button;
}

engine::UIButton& AddColoursButton(engine::Scene& scene, const MenuScreen& screen,
                                   const GameAssets& assets, float y) {
    engine::UIButton& button =
        AddMenuButton(scene, *screen.content, "Colours Button", ColourSchemeUI::kOwnSchemesCaption,
                      {0, y}, kButtonSize);
    auto& colours = button.GetEntity().AddComponent<ColourSchemeUI>();
    colours.session = assets.session;
    colours.schemes = assets.colorSchemeManager;
    colours.ButtonCaption =
        engine::HandleTo(button.GetEntity().FindChild("Caption")->GetComponent<engine::UIText>());
    button.Click.Subscribe([handle = engine::HandleTo(&colours)] {
        if (ColourSchemeUI* live = handle.Get())
            live->Advance();
    });
    return button;
}

engine::UIButton& AddVibrationButton(engine::Scene& scene, const MenuScreen& screen,
                                     const GameAssets& assets, float y) {
    engine::UIButton& button = AddMenuButton(scene, *screen.content, "Vibration Button",
                                             VibrationUI::kOnCaption, {0, y}, kButtonSize);
    auto& vibration = button.GetEntity().AddComponent<VibrationUI>();
    vibration.session = assets.session;
    vibration.ButtonCaption =
        engine::HandleTo(button.GetEntity().FindChild("Caption")->GetComponent<engine::UIText>());
    button.Click.Subscribe([handle = engine::HandleTo(&vibration)] {
        if (VibrationUI* live = handle.Get())
            live->Toggle();
    });
    return button;
}

// Shown while the system offers to install the game (InstallUI, on the screen's content,
// which stays active, shows and hides it).
engine::UIButton& AddInstallButton(engine::Scene& scene, const MenuScreen& screen, float y) {
    engine::UIButton& button = AddMenuButton(scene, *screen.content, "Install Button",
                                             InstallUI::kCaption, {0, y}, kButtonSize);
    auto& install = screen.content->AddComponent<InstallUI>();
    install.Button = engine::HandleTo(&button.GetEntity());
    button.Click.Subscribe([handle = engine::HandleTo(&install)] {
        if (InstallUI* live = handle.Get())
            live->Install();
    });
    return button;
}

// Under the buttons: what the screen says when a link cannot be opened.
engine::Entity& AddLinkNotice(engine::Scene& scene, const MenuScreen& screen, float y) {
    engine::Entity& entity = scene.CreateEntity("Link Notice", screen.content);
    entity.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, y},
                                                       {960, 120});
    auto& text = entity.AddComponent<engine::UIText>("", 44);
    text.wrap = true;
    text.bold = true;
    text.autoSize = true;
    text.minFontSize = 30;
    text.maxFontSize = 44;
    entity.AddComponent<UIColorSetter>();
    entity.AddComponent<LinkNotice>().Text = engine::HandleTo(&text);
    return entity;
}

// Turned, the buttons stand in two columns (the choices, then the links and the credits),
// the reset apart under them and the notice at the foot.
void PlaceTurned(const MenuScreen& screen, engine::Entity& entity, engine::Vec2 position,
                 engine::Vec2 size) {
    const engine::Vec2 middle{0.5f, 0.5f};
    screen.layout->Add(*entity.GetComponent<engine::RectTransform>(),
                       RectPlacement::At(middle, middle, position, size));
}

}  // namespace

void BuildSettingsScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    const MenuScreen screen = AddMenuScreen(scene, assets, "Settings");

    // The player's choices first (sound, statistics, colours), then the maker's links, the
    // credits, and apart from them the reset; under them the notice of a link not opened.
    // Where the device can buzz, the vibration choice stands above the others (turned, under
    // them); where the game can be installed as an app, its button stands under the reset
    // (turned, under the credits) while the offer stands.
    const engine::PlatformServices& platform = scene.GetEngine().Platform();
    const bool vibration = platform.CanVibrate();
    const bool install = static_cast<bool>(platform.installOffered);
    const bool fourRows = vibration || install;
    const float top = 3.6f * kButtonStep;
    const float column = kButtonSize.x / 2 + 40;
    const float turnedTop = (fourRows ? 1.95f : 1.45f) * kButtonStep;
    const auto place = [&](engine::UIButton& button, int turnedColumn, float turnedRow) {
        PlaceTurned(
            screen, button.GetEntity(),
            {column * static_cast<float>(turnedColumn), turnedTop - turnedRow * kButtonStep},
            kButtonSize);
    };
    place(AddSoundButton(scene, screen, assets, top), -1, 0);
    place(AddStatisticsButton(scene, screen, assets, top - kButtonStep), -1, 1);
    place(AddColoursButton(scene, screen, assets, top - 2 * kButtonStep), -1, 2);
    place(AddLinkButton(scene, screen, "Follow Us Button", "Follow us", top - 3 * kButtonStep,
                        &MainMenu::GoToInstagram),
          1, 0);
    place(AddLinkButton(scene, screen, "Support Button", "Support", top - 4 * kButtonStep,
                        &MainMenu::GoToSupportEmail),
          1, 1);
    place(AddLinkButton(scene, screen, "Credits Button", "Credits", top - 5 * kButtonStep,
                        &MainMenu::GoToCreditsMenu),
          1, 2);
    place(AddLinkButton(scene, screen, "Reset Game Button", "Reset Game", top - 6.5f * kButtonStep,
                        &MainMenu::GoToResetMenu),
          0, fourRows ? 4.0f : 3.1f);
    if (vibration)
        place(AddVibrationButton(scene, screen, assets, top + kButtonStep), -1, 3);
    if (install)
        place(AddInstallButton(scene, screen, top - 7.6f * kButtonStep), 1, 3);
    PlaceTurned(screen, AddLinkNotice(scene, screen, top - (install ? 8.6f : 7.6f) * kButtonStep),
                {0, turnedTop - (fourRows ? 4.75f : 3.95f) * kButtonStep}, {1700, 100});
}

}  // namespace glissade
