/*
 * Takes button presses to other screens by build index, or out to a link. Screen changes end in
 * Load, which checks that the scene exists; the way home alone first plays the transition. Links
 * go through OpenLink, which falls back to the screen's LinkNotice.
 */
#include "menus/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "flow/SceneTransition.h"
#include "menus/LinkNotice.h"
#include "progress/GameSession.h"

namespace glissade {

void MainMenu::StartGame() {
    StartSequence(StartGameCoroutine());
}

engine::Sequence MainMenu::StartGameCoroutine() {
    // Started as a sequence of its own and not awaited, so it plays during the wait below. The
    // home screen loads after kStartGameSeconds whether or not the transition has ended, so the
    // two lengths must be kept in step.
    StartSequence(SceneTransition::TransitionOutCoroutine(GetScene()));
    co_await engine::Seconds(kStartGameSeconds);
    Load(kHomeBuildIndex);
}

void MainMenu::Load(int buildIndex) {
    if (GetEngine().HasScene(buildIndex))
        GetEngine().LoadScene(buildIndex);
    else
        engine::log::Warning("no scene with build index {} to open", buildIndex);
}

void MainMenu::GoToConfigurationMenu() {
    Load(kSettingsBuildIndex);
}

void MainMenu::GoToProgressMenu() {
    Load(kProgressBuildIndex);
}

void MainMenu::GoToEditor() {
    Load(kEditorBuildIndex);
}

void MainMenu::GoToMyLevels() {
    Load(kMyLevelsBuildIndex);
}

void MainMenu::GoToCreditsMenu() {
    Load(kCreditsBuildIndex);
}

void MainMenu::GoToResetMenu() {
    Load(kResetBuildIndex);
}

void MainMenu::ResetGame() {
    if (session) {
        try {
            session->SaveGame().Reset();
        } catch (const std::exception& e) {
            // The game is reset in memory all the same; the next save tries again.
            engine::log::Error("the reset game could not be saved: {}", e.what());
        }
    }
    // Outside the try block and the session check, so the player gets home even when saving failed
    // or there is no session.
    StartGame();
}

void MainMenu::OpenLink(const std::string& url) {
    // A false result is a refusal at once. A failure that shows later reaches the notice through
    // the platform's event instead.
    if (GetEngine().Platform().OpenUrl(url))
        return;
    // Said on the screen, with the address to type: a link that opens nothing is no answer.
    if (auto* notice = GetScene().FindObjectOfType<LinkNotice>())
        notice->LinkFailed(url);
}

void MainMenu::GoToInstagram() {
    if (links && !links->instagramPage.empty())
        OpenLink(links->instagramPage);
}

std::string MainMenu::SupportMailLink(const std::string& address) {
    // The notice drops everything from the question mark on, so the subject does not show up in
    // the address the player is told to write to.
    return "mailto:" + address + "?subject=Support";
}

void MainMenu::GoToSupportEmail() {
    if (links && !links->supportAddress.empty())
        OpenLink(SupportMailLink(links->supportAddress));
}

}  // namespace glissade
