/*
 * Steps the player's colour choice through the scheme list and keeps the button's caption in line
 * with it. The choice itself lives in the session's preferences, where an empty name stands for
 * each level's own scheme. Advance reads it, replaces it with NextChoice, saves, refreshes the
 * caption and reloads the current screen.
 */
#include "menus/ColourSchemeUI.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "progress/GameSession.h"

namespace glissade {

void ColourSchemeUI::RemapReferences(engine::ReferenceRemap& remap) {
    remap(ButtonCaption);
}

void ColourSchemeUI::OnCreate() {
    ShowState();
}

std::string ColourSchemeUI::Caption(const std::string& schemeName) {
    return schemeName.empty() ? kOwnSchemesCaption : "Colours: all in " + schemeName;
}

std::string ColourSchemeUI::NextChoice(const std::string& current) const {
    if (!schemes || schemes->colorSchemes.empty())
        return {};
    // A name the list no longer has counts as each level's own.
    const int index = current.empty() ? -1 : schemes->IndexOf(current);
    // Own schemes sit at index -1, so the step from there lands on 0, the first scheme. With three
    // schemes, index 2 steps to 3, which is past the end and gives the empty name again.
    const auto next = static_cast<std::size_t>(index + 1);
    return next < schemes->colorSchemes.size() ? schemes->colorSchemes[next].Name : "";
}

void ColourSchemeUI::ShowState() {
    std::string chosen = session ? session->Preferences().colourScheme : "";
    // A saved name that the list lacks is captioned as own schemes, in agreement with NextChoice.
    // The saved preference is not changed here.
    if (schemes && schemes->IndexOf(chosen) < 0)
        chosen.clear();
    if (engine::UIText* caption = ButtonCaption.Get())
        caption->text = Caption(chosen);
}

void ColourSchemeUI::Advance() {
    if (!session)
        return;
    PlayerPreferences preferences = session->Preferences();
    preferences.colourScheme = NextChoice(preferences.colourScheme);
    try {
        session->SavePreferences(preferences);
    } catch (const std::exception& e) {
        engine::log::Error("the colour choice could not be saved to {}: {}",
                           (session->DataFolder() / PreferencesFile::kFileName).string(), e.what());
        // A failed save must not stop the change: the choice goes to the session directly, and the
        // caption and the reload below still follow.
        session->UsePreferences(preferences);
    }
    ShowState();
    // The screen itself is drawn in the menus' colours, which follow the choice.
    const int screen = GetScene().BuildIndex();
    if (GetEngine().HasScene(screen))
        GetEngine().LoadScene(screen);
}

}  // namespace glissade
