#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIText.h"

namespace glissade {

class GameSession;

// The settings screen's vibration button, where the device can buzz: its caption says
// whether a block's stop and a zap buzz the phone (by default, unless the system asks for
// less motion), and a tap turns that the other way and saves it in the player's
// preferences.
class VibrationUI : public engine::ComponentBase<VibrationUI> {
  public:
    static constexpr const char* kOnCaption = "Vibration: On";
    static constexpr const char* kOffCaption = "Vibration: Off";

    std::shared_ptr<GameSession> session;
    engine::Handle<engine::UIText> ButtonCaption;

    // The change holds for the run (and the caption shows it) even when the preferences
    // cannot be written; the log then names the file.
    void Toggle();
    bool On() const;

    void OnCreate() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void ShowState();
};

}  // namespace glissade
