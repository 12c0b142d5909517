#pragma once

#include <array>
#include <string_view>

#include "engine/core/Math.h"

// Colour maths for judging whether the level looks stay legible: how far apart two colours
// are in lightness (the contrast ratio of the web's accessibility guidelines), how they look
// to a player with one of the three kinds of colour blindness, and how different two colours
// look (CIE 1976 L*a*b* and the CIEDE2000 colour difference). Colours are the game's sRGB
// colours, channels 0 to 1; alpha is ignored unless a function says otherwise.
namespace glissade::contrast {

// One sRGB channel (0 to 1) to linear light, and back; the way back clamps to 0 to 1.
float SrgbToLinear(float channel);
float LinearToSrgb(float channel);

// Relative luminance: 0 for black, 1 for white, weighted as the eye weights red, green and
// blue (the weights of sRGB's primaries).
float RelativeLuminance(engine::Color colour);

// (lighter + 0.05) / (darker + 0.05) of the two luminances: 1 for two equal colours, 21 for
// black on white. The order of the two does not matter.
float ContrastRatio(engine::Color a, engine::Color b);

// `top` drawn over `below` with `top`'s alpha, as the renderer blends; the result is opaque
// when `below` is.
engine::Color Over(engine::Color top, engine::Color below);

// How a player sees colours: normal colour vision, or one of the three dichromacies, each at
// full severity (the strongest form, so a look that passes these passes the milder ones).
enum class ColorVision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<ColorVision, 4> kColorVisions = {
    ColorVision::Normal, ColorVision::Protanopia, ColorVision::Deuteranopia,
    ColorVision::Tritanopia};
// "normal vision", "protanopia", ...: for messages.
std::string_view ColorVisionName(ColorVision vision);

// The colour as a player with that vision sees it, as an sRGB colour for normal vision
// (alpha kept).
engine::Color SimulateColorVision(engine::Color colour, ColorVision vision);

// `wanted` where it reads on `ground` at `ratio` or more for every colour vision above;
// else the least mix of it towards `towards` that does (with a little to spare, so that
// drawing in 8 bits a channel keeps it over the bar), and `towards` itself when no mix
// short of it does. Opaque colours; how a look keeps its colour and still reads, where
// one scheme colour must serve on grounds of different lightness.
engine::Color Legible(engine::Color wanted, engine::Color ground, engine::Color towards,
                      float ratio);
// How far that mix goes: 0 for `wanted` itself, 1 for `towards`.
float LegibleMix(engine::Color wanted, engine::Color ground, engine::Color towards, float ratio);

// CIE 1976 L*a*b* under the D65 white of sRGB: L from 0 (black) to 100 (white).
struct Lab {
    float L = 0;
    float a = 0;
    float b = 0;
};
Lab ToLab(engine::Color colour);

// The CIEDE2000 difference of two colours: about 1 is the smallest difference one notices
// with the two side by side; two colours that must be told apart at a glance need far more.
float DeltaE2000(Lab x, Lab y);
float DeltaE2000(engine::Color x, engine::Color y);

}  // namespace glissade::contrast
