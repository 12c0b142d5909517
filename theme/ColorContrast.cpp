/*
 * Turns sRGB colours into linear light and derives luminance, contrast, simulated colour blindness
 * and L*a*b* from that. SimulateColorVision converts its result back to sRGB, so LegibleMix can
 * pass it straight to ContrastRatio, once per vision, and Legible then mixes by the share
 * LegibleMix returns. The colour form of DeltaE2000 goes through ToLab to the form that does the
 * work. The functions share constants but keep no state, so they can be called in any order.
 */
#include "theme/ColorContrast.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace glissade::contrast {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Vector = std::array<double, 3>;

Vector Times(const Matrix& m, const Vector& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

double ToLinear(double channel) {
    // The sRGB curve: a short straight piece near black, a 2.4 power above it.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double FromLinear(double channel) {
    // The colour vision matrices have negative entries and entries above 1, so their results can
    // leave the range: pure blue gives a protanopia red of -0.204868, held at 0 here.
    channel = std::clamp(channel, 0.0, 1.0);
    return channel <= 0.0031308 ? channel * 12.92 : 1.055 * std::pow(channel, 1 / 2.4) - 0.055;
}

Vector Linear(engine::Color c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
}

// Dichromat vision at full severity, from "A Physiologically-based Model for Simulation of
// Color Vision Deficiency" (Machado, Oliveira and Fernandes, IEEE TVCG 2009), severity 1.0,
// applied to linear RGB. Every row sums to 1, so greys stay as they are.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

// Linear sRGB to CIE XYZ, and the D65 white point the sRGB primaries are defined against.
constexpr Matrix kSrgbToXyz = {{{0.4124564, 0.3575761, 0.1804375},
                                {0.2126729, 0.7151522, 0.0721750},
                                {0.0193339, 0.1191920, 0.9503041}}};
// Each value is the sum of its row in kSrgbToXyz (0.4124564 + 0.3575761 + 0.1804375 = 0.95047), so
// ToLab gives white an L of 100 with a and b at about 0. Change the two together.
constexpr Vector kWhiteD65 = {0.95047, 1.0, 1.08883};

double LabCurve(double t) {
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    // The pieces meet at epsilon, where both give 6/29: kappa * epsilon is 8, and (8 + 16) / 116
    // is 24/116. At 0 the line gives 16/116, which ToLab turns into L = 0.
    return t > epsilon ? std::cbrt(t) : (kappa * t + 16) / 116;
}

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace

float SrgbToLinear(float channel) {
    return static_cast<float>(ToLinear(channel));
}

float LinearToSrgb(float channel) {
    return static_cast<float>(FromLinear(channel));
}

float RelativeLuminance(engine::Color colour) {
    // The sRGB standard's own threshold 0.04045 rather than the 0.03928 of older accessibility
    // texts; the two curves differ by less than a hundred-thousandth.
    const Vector linear = Linear(colour);
    return static_cast<float>(0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]);
}

float ContrastRatio(engine::Color a, engine::Color b) {
    const float la = RelativeLuminance(a);
    const float lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color Over(engine::Color top, engine::Color below) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    engine::Color out = engine::Lerp(below, top, a);
    // Coverage, replacing whatever alpha the blend gave: 0.5 over 0.5 makes 0.5 + 0.5 * 0.5 =
    // 0.75.
    out.a = a + below.a * (1 - a);
    return out;
}

std::string_view ColorVisionName(ColorVision vision) {
    switch (vision) {
        case ColorVision::Normal:
            return "normal vision";
        case ColorVision::Protanopia:
            return "protanopia";
        case ColorVision::Deuteranopia:
            return "deuteranopia";
        case ColorVision::Tritanopia:
            return "tritanopia";
    }
    return "unknown vision";
}

engine::Color SimulateColorVision(engine::Color colour, ColorVision vision) {
    const Matrix* matrix = nullptr;
    switch (vision) {
        case ColorVision::Normal:
            // Returned as it is, without the clamping and rounding of a trip through linear light.
            return colour;
        case ColorVision::Protanopia:
            matrix = &kProtanopia;
            break;
        case ColorVision::Deuteranopia:
            matrix = &kDeuteranopia;
            break;
        case ColorVision::Tritanopia:
            matrix = &kTritanopia;
            break;
    }
    if (!matrix)
        return colour;
    const Vector seen = Times(*matrix, Linear(colour));
    return {static_cast<float>(FromLinear(seen[0])), static_cast<float>(FromLinear(seen[1])),
            static_cast<float>(FromLinear(seen[2])), colour.a};
}

float LegibleMix(engine::Color wanted, engine::Color ground, engine::Color towards, float ratio) {
    constexpr float kSpare = 0.05f;
    auto reads = [&](engine::Color c) {
        for (ColorVision vision : kColorVisions) {
            if (ContrastRatio(SimulateColorVision(c, vision), SimulateColorVision(ground, vision)) <
                ratio + kSpare)
                return false;
        }
        return true;
    };
    constexpr int kSteps = 200;
    // Walks up from 0 instead of bisecting, since contrast need not rise steadily: a dark colour
    // mixed towards white on a mid-grey ground first sinks to the ground's own lightness. The
    // first step that passes is therefore the least mix, to within 1/200. The full mix is not
    // tested, so a result of 1 does not promise the ratio.
    for (int step = 0; step < kSteps; ++step) {
        const float t = static_cast<float>(step) / kSteps;
        engine::Color mixed = engine::Lerp(wanted, towards, t);
        mixed.a = 1;
        if (reads(mixed))
            return t;
    }
    return 1;
}

engine::Color Legible(engine::Color wanted, engine::Color ground, engine::Color towards,
                      float ratio) {
    engine::Color mixed = engine::Lerp(wanted, towards, LegibleMix(wanted, ground, towards, ratio));
    mixed.a = 1;
    return mixed;
}

Lab ToLab(engine::Color colour) {
    const Vector xyz = Times(kSrgbToXyz, Linear(colour));
    const double fx = LabCurve(xyz[0] / kWhiteD65[0]);
    const double fy = LabCurve(xyz[1] / kWhiteD65[1]);
    const double fz = LabCurve(xyz[2] / kWhiteD65[2]);
    return {static_cast<float>(116 * fy - 16), static_cast<float>(500 * (fx - fy)),
            static_cast<float>(200 * (fy - fz))};
}

float DeltaE2000(Lab x, Lab y) {
    // As laid out, with its test data, in "The CIEDE2000 Color-Difference Formula:
    // Implementation Notes, Supplementary Test Data, and Mathematical Observations" (Sharma,
    // Wu and Dalal, 2005), with kL = kC = kH = 1.
    const double c1 = std::hypot(x.a, x.b);
    const double c2 = std::hypot(y.a, y.b);
    const double meanC7 = std::pow((c1 + c2) / 2, 7);
    // Stretches a for colours near grey: by 1.5 at chroma 0, by about 1.15 at a mean chroma of 25,
    // and by almost nothing for vivid ones.
    const double g = 0.5 * (1 - std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a;
    const double a2 = (1 + g) * y.a;
    const double chroma1 = std::hypot(a1, static_cast<double>(x.b));
    const double chroma2 = std::hypot(a2, static_cast<double>(y.b));
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = Degrees(std::atan2(b, a));
        // atan2 gives -180 to 180; hues here run from 0 to 360, so -90 becomes 270.
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(x.b, a1);
    const double h2 = hue(y.b, a2);
    const bool grey = chroma1 * chroma2 == 0;

    const double dL = static_cast<double>(y.L) - x.L;
    const double dC = chroma2 - chroma1;
    double dh = grey ? 0 : h2 - h1;
    // Takes the short way round the circle: from 350 to 10 is -340, which becomes 20.
    if (dh > 180)
        dh -= 360;
    else if (dh < -180)
        dh += 360;
    const double dH = 2 * std::sqrt(chroma1 * chroma2) * std::sin(Radians(dh / 2));

    const double meanL = (static_cast<double>(x.L) + y.L) / 2;
    const double meanChroma = (chroma1 + chroma2) / 2;
    // With a grey the sum stays unhalved: the grey's hue counts as 0, so the sum is the other
    // colour's hue.
    double meanH = h1 + h2;
    if (!grey) {
        // Hues more than 180 apart are averaged across 0: 350 and 10 give (360 - 360) / 2 = 0, and
        // 200 and 10 give (210 + 360) / 2 = 285.
        if (std::abs(h1 - h2) <= 180)
            meanH /= 2;
        else if (h1 + h2 < 360)
            meanH = (meanH + 360) / 2;
        else
            meanH = (meanH - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(meanH - 30)) +
                     0.24 * std::cos(Radians(2 * meanH)) + 0.32 * std::cos(Radians(3 * meanH + 6)) -
                     0.20 * std::cos(Radians(4 * meanH - 63));
    const double dTheta = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double meanChroma7 = std::pow(meanChroma, 7);
    const double rC = 2 * std::sqrt(meanChroma7 / (meanChroma7 + std::pow(25.0, 7)));
    // Smallest, 1, at a mean L of 50 and about 1.75 at 0 or 100, so the same lightness step counts
    // for less near black or white.
    const double sL =
        1 + 0.015 * (meanL - 50) * (meanL - 50) / std::sqrt(20 + (meanL - 50) * (meanL - 50));
    const double sC = 1 + 0.045 * meanChroma;
    const double sH = 1 + 0.015 * meanChroma * t;
    // Ties chroma and hue differences together around hue 275, where dTheta peaks at 30; it fades
    // quickly to either side and for low chroma.
    const double rT = -std::sin(Radians(2 * dTheta)) * rC;
    const double l = dL / sL;
    const double c = dC / sC;
    const double h = dH / sH;
    // The last term can be negative, but rT stays within sin(60) * 2, about 1.73, in size. Below 2
    // it cannot outweigh c * c + h * h, so the root never gets a negative number.
    return static_cast<float>(std::sqrt(l * l + c * c + h * h + rT * c * h));
}

float DeltaE2000(engine::Color x, engine::Color y) {
    return DeltaE2000(ToLab(x), ToLab(y));
}

}  // namespace glissade::contrast
