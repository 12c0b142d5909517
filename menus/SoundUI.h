#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace glissade {

class GameSession;

// The settings screen's sound button: its caption and icon say whether sound is on, and a
// tap turns it the other way, saves the setting and is heard at once.
class SoundUI : public engine::ComponentBase<SoundUI> {
  public:
    static constexpr const char* kSoundOnCaption = "Sound is On";
    static constexpr const char* kSoundOffCaption = "Sound is Off";

    // Whose setting it is.
    std::shared_ptr<GameSession> session;

    engine::Handle<engine::UIText> ButtonCaption;
    engine::Handle<engine::UIImage> ButtonImage;
    // Picture names of the icon while sound is on and while it is off.
    std::string SoundOnSprite;
    std::string SoundOffSprite;

    // The button's tap: sound on becomes off and off on. The change stays for the run
    // (and the button shows it) even when the settings file cannot be written; the log
    // then names the file.
    void ToggleSound();

    void OnCreate() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void ShowState();
};

}  // namespace glissade
