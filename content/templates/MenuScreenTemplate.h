#pragma once

#include "content/GameAssets.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "theme/ColorScheme.h"

namespace glissade {

class MainMenu;
class TurnedLayout;

// What every menu screen shares: the menus' colour theme (which the screen's colour setters
// read), the scene transition, a camera clearing to the floor colour, a canvas with a safe
// area, a title band with a back button (which the back key presses) and the main menu
// that the screen's buttons call.
struct MenuScreen {
    engine::Entity* canvas = nullptr;
    engine::Entity* safeArea = nullptr;
    // Below the title band, inside the safe area: where the screen puts its content.
    engine::Entity* content = nullptr;
    engine::UIButton* backButton = nullptr;
    MainMenu* mainMenu = nullptr;
    const ColorScheme* scheme = nullptr;
    // The screen's arrangement upright and turned: the canvas turns with the screen, and
    // the screen lists here what stands elsewhere on a screen wider than tall.
    TurnedLayout* layout = nullptr;
};

// The menus' colours: the first scheme of the list.
inline constexpr int kMenuColorSchemeIndex = 0;
const ColorScheme& MenuColorScheme(const GameAssets& assets);

// A screen titled `title` whose back button goes home (StartGame). Without a title, no
// band: the content fills the safe area and there is no back button.
MenuScreen AddMenuScreen(engine::Scene& scene, const GameAssets& assets, const char* title);

// A pill-shaped button with a caption, `size` canvas units, centred at `position` from
// the centre of `parent`: in the interface colour with its caption in the floor colour,
// from the scene's scheme, or in the colours given.
engine::UIButton& AddMenuButton(engine::Scene& scene, engine::Entity& parent, const char* name,
                                const char* caption, engine::Vec2 position, engine::Vec2 size);
engine::UIButton& AddMenuButton(engine::Scene& scene, engine::Entity& parent, const char* name,
                                const char* caption, engine::Vec2 position, engine::Vec2 size,
                                engine::Color fill, engine::Color text);

// Canvas units: a 1080 x 1920 phone screen upright, 1920 x 1080 turned.
inline constexpr float kMenuTitleBandHeight = 240;
inline constexpr float kMenuTitleBandHeightTurned = 170;
// The menus' buttons are at least this tall: about 7.5 mm on a phone, a finger's target.
inline constexpr float kMenuButtonMinHeight = 126;

}  // namespace glissade
