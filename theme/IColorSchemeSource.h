#pragma once

#include "theme/ColorScheme.h"

namespace engine {
class Scene;
}

namespace glissade {

// Whatever knows the colours of the level in its scene (the level scene controller). Pads,
// blocks and arrows colour themselves from it at creation, without knowing who it is.
class IColorSchemeSource {
  public:
    virtual ~IColorSchemeSource() = default;
    // The colours, or none when the source has no level (or the level names a scheme the
    // list does not have).
    virtual const glissade::ColorScheme* FindColorScheme() const = 0;
    // The colours; throws std::out_of_range where FindColorScheme gives none.
    virtual const glissade::ColorScheme& ColorScheme() const = 0;
    // Whether these are a level's colours (the level scene controller) or only a screen's
    // look (a menu screen's theme), which gadgets and level displays must not take for a
    // level's.
    virtual bool IsLevelScheme() const { return true; }
};

// The colours of the level loaded in `scene`, or none when the scene has no source of
// level colours or its source has no level (a menu scene, or a bare test scene).
const ColorScheme* LevelColorScheme(const engine::Scene& scene);

// The colours the scene is drawn in: its level's, else its screen theme's, else none (a
// bare test scene). What the colour setters use.
const ColorScheme* SceneColorScheme(const engine::Scene& scene);

}  // namespace glissade
