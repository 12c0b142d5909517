#include "menus/SoundUI.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "progress/GameSession.h"
#include "progress/SavedSettings.h"

namespace glissade {

void SoundUI::RemapReferences(engine::ReferenceRemap& remap) {
    remap(ButtonCaption);
    remap(ButtonImage);
}

void SoundUI::OnCreate() {
    ShowState();
}

void SoundUI::ShowState() {
    // Without a session the game plays with the default settings: sound on.
    const bool soundOn = !session || session->Settings().SoundOn;
    if (engine::UIText* caption = ButtonCaption.Get())
        caption->text = soundOn ? kSoundOnCaption : kSoundOffCaption;
    if (engine::UIImage* image = ButtonImage.Get())
        image->picture = soundOn ? SoundOnSprite : SoundOffSprite;
}

void SoundUI::ToggleSound() {
    if (!session)
        return;
    UserSettings& settings = session->Settings();
    settings.SoundOn = !settings.SoundOn;
    GetEngine().SoundRequests().SetMuted(!settings.SoundOn);
    try {
        session->SaveSettings(settings);
    } catch (const std::exception& e) {
        // The player hears the change, so the button shows it too; the next change tries
        // to write the file again.
        engine::log::Error("the sound setting could not be saved to {}: {}",
                           (session->DataFolder() / SavedSettings::kFileName).string(), e.what());
    }
    ShowState();
}

}  // namespace glissade
