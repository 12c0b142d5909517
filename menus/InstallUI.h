#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"

namespace glissade {

// The settings screen's Install button, in a browser: shown while the browser offers to
// put the game on the home screen as an app, hidden otherwise (the offer may come while the
// screen is open, and goes once taken). A tap hands the player the browser's own question.
// Sits on an entity that stays active; the button is `Button`.
class InstallUI : public engine::ComponentBase<InstallUI> {
  public:
    static constexpr const char* kCaption = "Install as an app";

    engine::Handle<engine::Entity> Button;

    void Install();

    void OnCreate() override;
    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void ShowState();
};

}  // namespace glissade
