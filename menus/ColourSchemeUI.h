#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIText.h"
#include "theme/ColorSchemeManager.h"

namespace glissade {

class GameSession;

// The settings screen's colours button: each level in its own scheme, or one scheme for
// every level (and the menus), the player's pick. A tap moves on to the next choice (each
// level's own, then every scheme of the list in turn, then back), saves it in the player's
// preferences and opens the screen again in the colours chosen.
class ColourSchemeUI : public engine::ComponentBase<ColourSchemeUI> {
  public:
    static constexpr const char* kOwnSchemesCaption = "Colours: each level's own";

    std::shared_ptr<GameSession> session;
    std::shared_ptr<const ColorSchemeManager> schemes;
    engine::Handle<engine::UIText> ButtonCaption;

    // "Colours: all in Night" for a scheme's name, else the own schemes' caption.
    static std::string Caption(const std::string& schemeName);
    // The choice after `current` (a scheme's name, empty for each level's own).
    std::string NextChoice(const std::string& current) const;

    void Advance();

    void OnCreate() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void ShowState();
};

}  // namespace glissade
