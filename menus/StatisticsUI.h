#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIText.h"

namespace glissade {

class GameSession;

// The settings screen's statistics button: its caption says whether the game posts play
// statistics when a level is solved, and a tap turns that the other way and saves it in the
// player's preferences.
class StatisticsUI : public engine::ComponentBase<StatisticsUI> {
  public:
    static constexpr const char* kSharingCaption = "Share play statistics: On";
    static constexpr const char* kNotSharingCaption = "Share play statistics: Off";

    std::shared_ptr<GameSession> session;
    engine::Handle<engine::UIText> ButtonCaption;

    // The change holds for the run (and the caption shows it) even when the preferences
    // cannot be written; the log then names the file.
    void Toggle();

    void OnCreate() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void ShowState();
};

}  // namespace glissade
