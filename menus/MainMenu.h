#pragma once

#include <memory>
#include <string>

#include "core/ICreditsMenu.h"
#include "engine/core/Component.h"
#include "engine/sequence/Sequence.h"
#include "flow/BuildIndex.h"
#include "menus/MakerLinks.h"

namespace glissade {

class GameSession;

// The way between the game's screens, for the buttons of the menus and the home screen:
// the home screen with the transition, the settings, progress, credits and reset screens
// at once, the reset itself, and the maker's links.
class MainMenu : public engine::ComponentBase<MainMenu>, public ICreditsMenu {
  public:
    // How long the way home waits for the transition before the home screen loads.
    static constexpr double kStartGameSeconds = 1.0;

    std::shared_ptr<GameSession> session;
    std::shared_ptr<const MakerLinks> links;

    void StartGame();
    engine::Sequence StartGameCoroutine();
    void GoToConfigurationMenu();
    void GoToProgressMenu();
    // The level editor, with the board the player was drawing.
    void GoToEditor();
    // The player's own levels.
    void GoToMyLevels();
    void GoToCreditsMenu() override;
    void GoToResetMenu();
    // Clears every completion and statistic (the settings stay), then goes home.
    void ResetGame();
    void GoToInstagram();
    void GoToSupportEmail();

    // The mail link of the support button.
    static std::string SupportMailLink(const std::string& address);

  private:
    void Load(int buildIndex);
    // Opens the link; where the device cannot, the screen's LinkNotice says so.
    void OpenLink(const std::string& url);
};

}  // namespace glissade
