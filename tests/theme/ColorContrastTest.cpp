/*
 * Checks the colour arithmetic against known figures, from the bottom up: the sRGB curve and
 * luminance, the contrast ratio built on them, blending, conversion to Lab, the CIEDE2000
 * difference, and simulated colour vision. The last test combines the layers by measuring how far
 * apart two colours remain once both have been simulated. Tolerances follow the precision of the
 * reference figures, while exact comparison is kept for cases that must return a colour unchanged.
 */
#include "theme/ColorContrast.h"

#include <gtest/gtest.h>

namespace glissade::contrast {
namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kBlue{0, 0, 1, 1};

engine::Color Grey(float level) {
    return {level, level, level, 1};
}

TEST(ColorContrast, LinearLightAndLuminanceFollowTheSrgbCurve) {
    // The curved piece gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214. The next value, 0.02, lies
    // below the bend near 0.04 and is simply divided by 12.92.
    EXPECT_NEAR(SrgbToLinear(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(SrgbToLinear(0.02f), 0.02f / 12.92f, 1e-7f);  // the straight piece
    // The inputs lie on both pieces of the curve, so a mismatch between the two directions on
    // either side of the bend would show.
    for (float v : {0.0f, 0.01f, 0.2f, 0.5f, 0.9f, 1.0f})
        EXPECT_NEAR(LinearToSrgb(SrgbToLinear(v)), v, 1e-5f) << v;
    // Results outside the range are clamped, so a sum that overshoots still gives a displayable
    // channel.
    EXPECT_FLOAT_EQ(LinearToSrgb(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(LinearToSrgb(-0.5f), 0.0f);

    EXPECT_NEAR(RelativeLuminance(kWhite), 1.0f, 1e-6f);
    EXPECT_NEAR(RelativeLuminance(kBlack), 0.0f, 1e-6f);
    // A pure primary has linear value 1 in one channel, so its luminance is that channel's weight.
    // The three weights add up to 1, which is why white comes out as 1.
    EXPECT_NEAR(RelativeLuminance(kRed), 0.2126f, 1e-6f);
    EXPECT_NEAR(RelativeLuminance(kGreen), 0.7152f, 1e-6f);
    EXPECT_NEAR(RelativeLuminance(kBlue), 0.0722f, 1e-6f);
}

TEST(ColorContrast, ContrastRatioMatchesTheKnownFigures) {
    // The ratio is (lighter + 0.05) / (darker + 0.05), here 1.05 / 0.05 = 21. The lighter colour
    // goes on top whatever the argument order, so swapping them changes nothing. Red on white is
    // 1.05 / 0.2626, about 4.0.
    EXPECT_NEAR(ContrastRatio(kBlack, kWhite), 21.0f, 1e-4f);
    EXPECT_NEAR(ContrastRatio(kWhite, kBlack), 21.0f, 1e-4f);
    EXPECT_NEAR(ContrastRatio(kRed, kRed), 1.0f, 1e-6f);
    // #767676 is the lightest grey that reads as body text on white.
    const float grey = 0x76 / 255.0f;
    EXPECT_NEAR(ContrastRatio(Grey(grey), kWhite), 4.54f, 0.01f);
    EXPECT_NEAR(ContrastRatio(kRed, kWhite), 4.0f, 0.01f);
    EXPECT_NEAR(ContrastRatio(kBlue, kWhite), 8.59f, 0.01f);
}

TEST(ColorContrast, OverBlendsByTheTopColoursAlpha) {
    // Green is 0 * 0.5 + 1 * 0.5 = 0.5, while red is 1 in both colours and stays 1. Over an opaque
    // colour the result is opaque too.
    const engine::Color half = Over({1, 0, 0, 0.5f}, kWhite);
    EXPECT_FLOAT_EQ(half.r, 1.0f);
    EXPECT_FLOAT_EQ(half.g, 0.5f);
    EXPECT_FLOAT_EQ(half.b, 0.5f);
    EXPECT_FLOAT_EQ(half.a, 1.0f);
    // At the two ends of the alpha range one of the colours must come back exactly, without
    // rounding.
    EXPECT_EQ(Over(kBlue, kWhite), kBlue);
    EXPECT_EQ(Over({0, 0, 1, 0}, kWhite), kWhite);
}

TEST(ColorContrast, LabOfKnownColours) {
    struct Case {
        engine::Color colour;
        Lab lab;
    };
    // Greys, white and black must have a and b of 0, which holds only if the white point agrees
    // with the RGB conversion. For the middle grey, L is 116 times the cube root of 0.214, minus
    // 16, about 53.39.
    const Case cases[] = {
        {kWhite, {100, 0, 0}},
        {kBlack, {0, 0, 0}},
        {kRed, {53.24f, 80.09f, 67.20f}},
        {kGreen, {87.73f, -86.18f, 83.18f}},
        {kBlue, {32.30f, 79.19f, -107.86f}},
        {Grey(0.5f), {53.39f, 0, 0}},
    };
    for (const Case& c : cases) {
        const Lab lab = ToLab(c.colour);
        EXPECT_NEAR(lab.L, c.lab.L, 0.02f) << c.colour.r << " " << c.colour.g << " " << c.colour.b;
        EXPECT_NEAR(lab.a, c.lab.a, 0.02f) << c.colour.r << " " << c.colour.g << " " << c.colour.b;
        EXPECT_NEAR(lab.b, c.lab.b, 0.02f) << c.colour.r << " " << c.colour.g << " " << c.colour.b;
    }
}

// Pairs from the published test data of the formula, chosen to run through its traps: the
// hue that wraps round 0 degrees, a grey against a colour, the blue correction term.
TEST(ColorContrast, DeltaE2000MatchesThePublishedTestData) {
    struct Case {
        Lab x;
        Lab y;
        float difference;
    };
    // The fourth and fifth pairs differ only in the last b, 0.0009 against 0.0011. That moves the
    // hue difference from just under 180 degrees to just over it, so the mean hue jumps to the
    // opposite side and the result steps from 7.1792 to 7.2195.
    const Case cases[] = {
        {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}, 2.0425f},
        {{50, 3.1571f, -77.2803f}, {50, 0, -82.7485f}, 2.8615f},
        {{50, 0, 0}, {50, -1, 2}, 2.3669f},
        {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0009f}, 7.1792f},
        {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0011f}, 7.2195f},
        {{50, -0.001f, 2.49f}, {50, 0.0009f, -2.49f}, 4.8045f},
        {{50, 2.5f, 0}, {73, 25, -18}, 27.1492f},
        {{50, 2.5f, 0}, {50, 3.2592f, 0.335f}, 1.0f},
        {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
        {{22.7233f, 20.0904f, -46.694f}, {23.0331f, 14.973f, -42.5619f}, 2.0373f},
        {{90.9257f, -0.5406f, -0.9208f}, {88.6381f, -0.8985f, -0.7239f}, 1.5381f},
        {{2.0776f, 0.0795f, -1.135f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaE2000(c.x, c.y), c.difference, 1e-3f) << c.x.L << " " << c.y.L;
        // The difference must not depend on the order of the colours, which a slip in the sign or
        // the averaging of hues would break.
        EXPECT_NEAR(DeltaE2000(c.y, c.x), c.difference, 1e-3f) << c.x.L << " " << c.y.L;
    }
    EXPECT_FLOAT_EQ(DeltaE2000(kRed, kRed), 0.0f);
}

TEST(ColorContrast, ColourBlindVisionKeepsGreysAndLosesTheRightHues) {
    for (ColorVision vision : kColorVisions) {
        for (float level : {0.0f, 0.25f, 0.5f, 1.0f}) {
            // A grey survives when the weights for each output channel add up to 1, so this guards
            // the coefficients of each kind of vision.
            const engine::Color seen = SimulateColorVision(Grey(level), vision);
            EXPECT_NEAR(seen.r, level, 1e-4f) << ColorVisionName(vision);
            EXPECT_NEAR(seen.g, level, 1e-4f) << ColorVisionName(vision);
            EXPECT_NEAR(seen.b, level, 1e-4f) << ColorVisionName(vision);
        }
        EXPECT_FLOAT_EQ(SimulateColorVision({1, 0, 0, 0.3f}, vision).a, 0.3f);
    }
    EXPECT_EQ(SimulateColorVision(kRed, ColorVision::Normal), kRed);

    // Pure red without long-wave cones: a dark olive, as the model's first row gives it.
    const engine::Color protanRed = SimulateColorVision(kRed, ColorVision::Protanopia);
    // The expected channels are sRGB values: 0.4266 corresponds to about 0.152 in linear light, so
    // applying the model to the encoded values directly would miss them.
    EXPECT_NEAR(protanRed.r, 0.4266f, 1e-3f);
    EXPECT_NEAR(protanRed.g, 0.3727f, 1e-3f);
    EXPECT_NEAR(protanRed.b, 0.0f, 1e-3f);
    const engine::Color deutanRed = SimulateColorVision(kRed, ColorVision::Deuteranopia);
    EXPECT_NEAR(deutanRed.r, 0.6401f, 1e-3f);
    EXPECT_NEAR(deutanRed.g, 0.5658f, 1e-3f);
    const engine::Color tritanRed = SimulateColorVision(kRed, ColorVision::Tritanopia);
    EXPECT_NEAR(tritanRed.r, 1.0f, 1e-3f);
    EXPECT_NEAR(tritanRed.g, 0.0f, 1e-3f);
    EXPECT_NEAR(tritanRed.b, 0.0584f, 1e-3f);

    // Red and green run together for the red-green kinds and stay apart for the blue-yellow
    // kind; blue and green come closer for the blue-yellow kind only.
    auto apart = [](engine::Color x, engine::Color y, ColorVision vision) {
        return DeltaE2000(SimulateColorVision(x, vision), SimulateColorVision(y, vision));
    };
    // Distances under normal vision serve as the yardstick, so the limits below are fractions of
    // what an unaffected viewer sees and not absolute differences.
    const float redGreen = apart(kRed, kGreen, ColorVision::Normal);
    EXPECT_LT(apart(kRed, kGreen, ColorVision::Protanopia), redGreen / 2);
    EXPECT_LT(apart(kRed, kGreen, ColorVision::Deuteranopia), redGreen / 4);
    EXPECT_GT(apart(kRed, kGreen, ColorVision::Tritanopia), redGreen * 0.8f);
    const float blueGreen = apart(kBlue, kGreen, ColorVision::Normal);
    EXPECT_LT(apart(kBlue, kGreen, ColorVision::Tritanopia), blueGreen * 0.6f);
    EXPECT_GT(apart(kBlue, kGreen, ColorVision::Deuteranopia), blueGreen * 0.8f);
}

}  // namespace
}  // namespace glissade::contrast
