/*
 * Shows and flips the vibration setting: the caption and the tap both go through On(), which reads
 * the session's preferences afresh, so no copy is kept here that could drift from them.
 */
#include "menus/VibrationUI.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "progress/GameSession.h"

namespace glissade {

void VibrationUI::RemapReferences(engine::ReferenceRemap& remap) {
    remap(ButtonCaption);
}

void VibrationUI::OnCreate() {
    ShowState();
}

bool VibrationUI::On() const {
    const bool lessMotion = GetEngine().Platform().reducedMotion;
    return session ? session->Preferences().VibrationOn(lessMotion) : !lessMotion;
}

void VibrationUI::ShowState() {
    if (engine::UIText* caption = ButtonCaption.Get())
        caption->text = On() ? kOnCaption : kOffCaption;
}

void VibrationUI::Toggle() {
    if (!session)
        return;
    PlayerPreferences preferences = session->Preferences();
    // Negates what is in force, not what is stored: with no choice made and less motion asked for,
    // On() is false, so the first tap stores true.
    preferences.vibration = !On();
    try {
        session->SavePreferences(preferences);
    } catch (const std::exception& e) {
        engine::log::Error("the vibration setting could not be saved to {}: {}",
                           (session->DataFolder() / PreferencesFile::kFileName).string(), e.what());
        session->UsePreferences(preferences);
    }
    ShowState();
}

}  // namespace glissade
