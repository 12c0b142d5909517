#pragma once

#include "engine/render/Image.h"

namespace glissade {

// The user interface's rounded panel, white on transparent for tinting: a UIImage draws it
// 9-sliced with a border of kUiPanelBorder picture pixels on every side, and its corners
// come out kUiPanelRadius canvas units round at sliceScale 1 (so sliceScale = r /
// kUiPanelRadius gives corners of radius r, and half the height a pill).
inline constexpr const char* kUiPanel = "ui-panel";
inline constexpr float kUiPanelRadius = 48;
inline constexpr float kUiPanelBorder = 50;
// Its soft shadow, black fading out: 9-sliced with kUiPanelShadowBorder, drawn
// kUiPanelShadowSpread canvas units larger than the panel on every side (at sliceScale 1)
// and a little lower.
inline constexpr const char* kUiPanelShadow = "ui-panel-shadow";
inline constexpr float kUiPanelShadowSpread = 24;
inline constexpr float kUiPanelShadowBorder = kUiPanelRadius + 2 * kUiPanelShadowSpread;

// Paints every picture the game draws (blocks, glows, arrows, digits, tiles and gadget
// icons) and adds it to `registry` under its name. The pictures are white or grey on
// transparent, because sprites are tinted by multiplying with their colour.
void AddGamePictures(engine::PictureRegistry& registry);

}  // namespace glissade
