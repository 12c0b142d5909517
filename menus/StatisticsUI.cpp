/*
 * Shows whether play statistics are shared and flips that choice on a tap; the caption is read
 * back from the session, so the session has to hold the new choice before the caption is
 * refreshed.
 */
#include "menus/StatisticsUI.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "progress/GameSession.h"

namespace glissade {

void StatisticsUI::RemapReferences(engine::ReferenceRemap& remap) {
    remap(ButtonCaption);
}

void StatisticsUI::OnCreate() {
    ShowState();
}

void StatisticsUI::ShowState() {
    const bool sharing = !session || session->Preferences().shareStatistics;
    if (engine::UIText* caption = ButtonCaption.Get())
        caption->text = sharing ? kSharingCaption : kNotSharingCaption;
}

void StatisticsUI::Toggle() {
    if (!session)
        return;
    PlayerPreferences preferences = session->Preferences();
    preferences.shareStatistics = !preferences.shareStatistics;
    try {
        session->SavePreferences(preferences);
    } catch (const std::exception& e) {
        engine::log::Error("the statistics setting could not be saved to {}: {}",
                           (session->DataFolder() / PreferencesFile::kFileName).string(), e.what());
        // After a failed save the session is handed the changed copy directly, or ShowState would
        // read the old choice.
        session->UsePreferences(preferences);
    }
    ShowState();
}

}  // namespace glissade
