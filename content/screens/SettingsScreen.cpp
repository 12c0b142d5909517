#include "content/screens/SettingsScreen.h"

#include "content/pictures/SoundIcons.h"
#include "content/templates/MenuScreenTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "menus/MainMenu.h"
#include "menus/SoundUI.h"
#include "theme/UIFloorColorSetter.h"

namespace glissade {

namespace {

// One column of buttons in the middle of the screen, in canvas units: the same on a phone
// and, smaller, in the middle of a landscape window.
constexpr engine::Vec2 kButtonSize{760, 150};
constexpr float kButtonStep = 190;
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

void AddSoundButton(engine::Scene& scene, const MenuScreen& screen, const GameAssets& assets,
                    float y) {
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
}

}  // namespace

void BuildSettingsScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    const MenuScreen screen = AddMenuScreen(scene, assets, "Settings");

    // Sound first, then the maker's links, the credits, and apart from them the reset.
    const float top = 2.5f * kButtonStep;
    AddSoundButton(scene, screen, assets, top);
    AddLinkButton(scene, screen, "Follow Us Button", "Follow us", top - kButtonStep,
                  &MainMenu::GoToInstagram);
    AddLinkButton(scene, screen, "Support Button", "Support", top - 2 * kButtonStep,
                  &MainMenu::GoToSupportEmail);
    AddLinkButton(scene, screen, "Credits Button", "Credits", top - 3 * kButtonStep,
                  &MainMenu::GoToCreditsMenu);
    AddLinkButton(scene, screen, "Reset Game Button", "Reset Game", top - 4.5f * kButtonStep,
                  &MainMenu::GoToResetMenu);
}

}  // namespace glissade
