#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "theme/ColorSchemeManager.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

// The colours of a screen without a level (the menus): one scheme of the list, the first
// unless told otherwise. The colour setters of the screen's widgets read it; gadgets and
// level displays do not, as it is no level's (IsLevelScheme is false).
class MenuColorTheme : public engine::ComponentBase<MenuColorTheme>, public IColorSchemeSource {
  public:
    std::shared_ptr<const ColorSchemeManager> colorSchemeManager;
    int colorSchemeIndex = 0;

    const glissade::ColorScheme* FindColorScheme() const override;
    const glissade::ColorScheme& ColorScheme() const override;
    bool IsLevelScheme() const override { return false; }
};

}  // namespace glissade
