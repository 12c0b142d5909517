// Every colour scheme the game ships must stay legible: each gadget stands out from what it
// is drawn on, the words read, and the gadgets that mean different things look different,
// for normal colour vision and for each kind of colour blindness.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "theme/ColorContrast.h"
#include "theme/ColorScheme.h"

namespace glissade {
namespace {

using contrast::ColorVision;

// The bars, all here.
//
// Things the player must find on the board (blocks, bots, walls, every pad in every state,
// the wires, the drag arrow, the arrows on a block): 3:1 against what they are drawn on,
// the bar of WCAG 2.x for graphics one needs to understand a screen (non-text contrast,
// 1.4.11). Pads are small on a phone and some are drawn in thin lines, so none of them
// counts as decoration and none gets a lower bar: a switched-off target or a dead wire is
// still part of the puzzle.
constexpr float kMarkContrast = 3.0f;
// Words and digits (the level title, the move count, the button captions, the completion
// dialog, the digit on a count badge): 4.5:1, WCAG's bar for text of ordinary size (level
// AA, 1.4.3). The title is large enough for the 3:1 of large text, but the move count and
// the badge digit are not, and one bar for every word keeps the schemes simple to check.
constexpr float kTextContrast = 4.5f;
// Two gadgets that mean different things and are told apart by colour (a block and a
// target, the two turns of a rotation pad or a bot, a switch on and off, ...): a CIEDE2000
// difference of 10. About 1 is the smallest difference seen with two colours side by side;
// gadgets are compared across the board, not touching, and at a glance, which takes far
// more. Checked for normal vision and for each dichromacy at full severity, the strongest
// form: milder colour blindness, the common case, sees more difference, never less.
constexpr float kTellApart = 10.0f;

// How the level scene mixes some of its colours, as it draws them: the backdrop around the
// board (content/LevelSceneBuilder.cpp), the move count under the title
// (content/templates/LevelControlsTemplate.cpp) and the completion dialog's message
// (content/templates/CompletionDialogTemplate.cpp).
engine::Color Backdrop(const ColorScheme& s) {
    return LevelBackdrop(s);
}
engine::Color MoveCount(const ColorScheme& s) {
    return engine::Lerp(s.UI, s.floor, 0.3f);
}
engine::Color DialogMessage(const ColorScheme& s) {
    return engine::Lerp(s.UI, s.floor, 0.15f);
}

// One thing drawn on another.
struct Seen {
    std::string what;
    std::string on;
    engine::Color colour;
    engine::Color under;
    float bar;
};

std::vector<Seen> ThingsToSee(const ColorScheme& s) {
    std::vector<Seen> seen;
    auto onFloor = [&](const char* what, engine::Color colour) {
        seen.push_back({what, "the floor", colour, s.floor, kMarkContrast});
    };
    onFloor("wall", s.wall);
    onFloor("block", s.block);
    onFloor("block being dragged", s.blockSelected);
    onFloor("target (and a block on it)", s.target);
    onFloor("stop pad", s.stop);
    onFloor("zapper", s.zapper);
    onFloor("vortex and cloner", s.vortex);
    onFloor("clockwise rotation pad", s.rotateClockwise);
    onFloor("anticlockwise rotation pad", s.rotateAntiClockwise);
    onFloor("clockwise bot", s.botClockwise);
    onFloor("anticlockwise bot", s.botAntiClockwise);
    onFloor("switch, wire and gadget switched off", s.switchOff);
    onFloor("wire switched on", s.switchOn);
    onFloor("drag arrow", s.dragArrow);
    seen.push_back({"block arrow", "a block", s.blockArrow, s.block, kMarkContrast});
    seen.push_back(
        {"block arrow", "a block being dragged", s.blockArrow, s.blockSelected, kMarkContrast});
    seen.push_back({"block arrow", "a block on a target", s.blockArrow, s.target, kMarkContrast});

    auto text = [&](const char* what, engine::Color colour, const char* on, engine::Color under) {
        seen.push_back({what, on, colour, under, kTextContrast});
    };
    text("count badge digit", s.blockNumberForeground, "its badge", s.blockNumberBackground);
    text("level title", s.UI, "the backdrop", Backdrop(s));
    text("move count", MoveCount(s), "the backdrop", Backdrop(s));
    text("button caption", s.floor, "its button", s.UI);
    text("dialog heading", s.UI, "the dialog", s.floor);
    text("dialog message", DialogMessage(s), "the dialog", s.floor);
    text("Next caption", s.UI, "its button", s.UIHighlight);
    return seen;
}

// Two gadgets that must not be taken for one another.
struct Apart {
    const char* first;
    engine::Color ColorScheme::*firstColour;
    const char* second;
    engine::Color ColorScheme::*secondColour;
};

constexpr Apart kToTellApart[] = {
    {"block", &ColorScheme::block, "target", &ColorScheme::target},
    {"block", &ColorScheme::block, "clockwise bot", &ColorScheme::botClockwise},
    {"block", &ColorScheme::block, "anticlockwise bot", &ColorScheme::botAntiClockwise},
    {"block", &ColorScheme::block, "wall", &ColorScheme::wall},
    {"clockwise bot", &ColorScheme::botClockwise, "anticlockwise bot",
     &ColorScheme::botAntiClockwise},
    {"clockwise rotation pad", &ColorScheme::rotateClockwise, "anticlockwise rotation pad",
     &ColorScheme::rotateAntiClockwise},
    {"switch on", &ColorScheme::switchOn, "switch off", &ColorScheme::switchOff},
    {"live target", &ColorScheme::target, "switched-off target", &ColorScheme::switchOff},
    {"live clockwise rotation pad", &ColorScheme::rotateClockwise, "switched-off one",
     &ColorScheme::switchOff},
    {"live anticlockwise rotation pad", &ColorScheme::rotateAntiClockwise, "switched-off one",
     &ColorScheme::switchOff},
    {"live vortex", &ColorScheme::vortex, "switched-off vortex", &ColorScheme::switchOff},
    {"vortex and cloner", &ColorScheme::vortex, "wall", &ColorScheme::wall},
    {"switch", &ColorScheme::switchOff, "wall", &ColorScheme::wall},
    {"stop pad", &ColorScheme::stop, "zapper", &ColorScheme::zapper},
    {"target", &ColorScheme::target, "zapper", &ColorScheme::zapper},
    {"target", &ColorScheme::target, "stop pad", &ColorScheme::stop},
};

std::vector<std::string> LegibilityProblems(const ColorScheme& s) {
    std::vector<std::string> problems;
    // A wall lighter than the floor reads as a raised tile to walk on, the floor between
    // as a pit; walls darker than the floor, in every scheme, keep the board the lit ground.
    if (contrast::RelativeLuminance(s.wall) >= contrast::RelativeLuminance(s.floor)) {
        problems.push_back(fmt::format("{}: the wall is not darker than the floor", s.Name));
    }
    for (ColorVision vision : contrast::kColorVisions) {
        auto look = [vision](engine::Color c) { return SimulateColorVision(c, vision); };
        for (const Seen& seen : ThingsToSee(s)) {
            const engine::Color under = contrast::Over(seen.under, {0, 0, 0, 1});
            const float ratio =
                contrast::ContrastRatio(look(contrast::Over(seen.colour, under)), look(under));
            if (ratio < seen.bar) {
                problems.push_back(fmt::format("{}: {} on {}: {:.2f}:1 under {}, needs {:.1f}:1",
                                               s.Name, seen.what, seen.on, ratio,
                                               contrast::ColorVisionName(vision), seen.bar));
            }
        }
        for (const Apart& pair : kToTellApart) {
            const float difference =
                contrast::DeltaE2000(look(s.*pair.firstColour), look(s.*pair.secondColour));
            if (difference < kTellApart) {
                problems.push_back(
                    fmt::format("{}: {} and {} differ by {:.1f} (CIEDE2000) under {}, need {:.0f}",
                                s.Name, pair.first, pair.second, difference,
                                contrast::ColorVisionName(vision), kTellApart));
            }
        }
    }
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

TEST(SchemeContrast, EveryShippedSchemeIsLegibleForEveryVision) {
    const ColorSchemeManager schemes = LoadColorSchemes(DefaultContentFolder() / "schemes.toml");
    ASSERT_FALSE(schemes.colorSchemes.empty());
    std::vector<std::string> problems;
    for (const ColorScheme& scheme : schemes.colorSchemes) {
        const std::vector<std::string> found = LegibilityProblems(scheme);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " legibility problems in "
                                  << (DefaultContentFolder() / "schemes.toml").string() << ":\n"
                                  << Joined(problems);
}

TEST(SchemeContrast, AFaultyLookIsReportedInFull) {
    // A record without editor data: white walls on a white floor, and grey for vortices,
    // bots and switches alike.
    ColorScheme blank;
    blank.Name = "Blank";
    const std::vector<std::string> problems = LegibilityProblems(blank);
    EXPECT_TRUE(Mentions(problems, "Blank: the wall is not darker than the floor"))
        << Joined(problems);
    EXPECT_TRUE(Mentions(problems,
                         "Blank: wall on the floor: 1.00:1 under normal vision, needs "
                         "3.0:1"))
        << Joined(problems);
    EXPECT_TRUE(Mentions(problems,
                         "Blank: clockwise bot and anticlockwise bot differ by 0.0 "
                         "(CIEDE2000) under normal vision, need 10"))
        << Joined(problems);
    EXPECT_TRUE(Mentions(problems, "Blank: Next caption on its button: 1.00:1"))
        << Joined(problems);
    // Every vision is checked, not just the first fault.
    EXPECT_TRUE(Mentions(problems, "under tritanopia")) << Joined(problems);
}

TEST(SchemeContrast, APairOnlyColourBlindPlayersConfuseIsCaught) {
    const ColorSchemeManager schemes = LoadColorSchemes(DefaultContentFolder() / "schemes.toml");
    ASSERT_FALSE(schemes.colorSchemes.empty());
    ColorScheme scheme = schemes.colorSchemes.front();
    // A red and a green of one lightness: plainly apart to most players, one colour to a
    // player without red or green cones.
    scheme.rotateClockwise = {0.80f, 0.25f, 0.25f, 1};
    scheme.rotateAntiClockwise = {0.25f, 0.48f, 0.25f, 1};
    const std::vector<std::string> problems = LegibilityProblems(scheme);
    std::vector<std::string> confused;
    for (const std::string& p : problems) {
        if (p.find("clockwise rotation pad and anticlockwise rotation pad") != std::string::npos)
            confused.push_back(p);
    }
    EXPECT_FALSE(Mentions(confused, "under normal vision")) << Joined(problems);
    EXPECT_TRUE(Mentions(confused, "under protanopia")) << Joined(problems);
    EXPECT_TRUE(Mentions(confused, "under deuteranopia")) << Joined(problems);
}

// The picture sheet of every gadget in every scheme (scripts/gadget-sheet) draws this board;
// it must load and keep holding every gadget in every state the colours tell apart.
TEST(SchemeContrast, TheGadgetGalleryHoldsEveryGadget) {
    const ColorSchemeManager schemes = LoadColorSchemes(DefaultContentFolder() / "schemes.toml");
    const LevelData gallery =
        LoadLevelFile(GLISSADE_GADGET_GALLERY, static_cast<int>(schemes.colorSchemes.size()));
    auto pads = [&](PadKind kind, auto&& also) {
        return std::count_if(gallery.pads.begin(), gallery.pads.end(),
                             [&](const LevelPadEntry& p) { return p.kind == kind && also(p); });
    };
    auto blocks = [&](auto&& which) {
        return std::count_if(gallery.blocks.begin(), gallery.blocks.end(), which);
    };
    auto any = [](const auto&) { return true; };
    auto wired = [&](const LevelPadEntry& p) {
        return std::find(gallery.circuit.begin(), gallery.circuit.end(), p.square) !=
               gallery.circuit.end();
    };
    auto covered = [&](const LevelPadEntry& p) {
        return std::any_of(gallery.blocks.begin(), gallery.blocks.end(),
                           [&](const LevelBlockEntry& b) { return b.square == p.square; });
    };
    EXPECT_GE(pads(PadKind::Target, [&](const auto& p) { return !wired(p) && !covered(p); }), 1);
    EXPECT_GE(pads(PadKind::Target, [&](const auto& p) { return !wired(p) && covered(p); }), 1);
    EXPECT_GE(pads(PadKind::Target, wired), 2);  // one switched off, one on
    EXPECT_GE(pads(PadKind::Switch, covered), 1);
    EXPECT_GE(pads(PadKind::Switch, [&](const auto& p) { return !covered(p) && wired(p); }), 1);
    EXPECT_GE(pads(PadKind::Stop, any), 1);
    EXPECT_GE(pads(PadKind::Zapper, any), 1);
    EXPECT_EQ(pads(PadKind::Vortex, any), 2);
    EXPECT_EQ(pads(PadKind::Cloner, any), 2);
    for (bool stopping : {false, true}) {
        for (int sign : {-1, 1}) {
            EXPECT_GE(pads(PadKind::Rotate,
                           [&](const auto& p) {
                               return p.stopping == stopping && p.rotateAmount * sign > 0;
                           }),
                      1)
                << "rotation pad turning " << sign << (stopping ? ", stopping" : "");
        }
    }
    auto draggable = [](const LevelBlockEntry& b) { return b.kind == BlockKind::Draggable; };
    EXPECT_GE(blocks([&](const auto& b) { return draggable(b) && !b.allow.AnyDiagonal(); }), 1);
    EXPECT_GE(blocks([&](const auto& b) { return draggable(b) && b.allow.AnyDiagonal(); }), 1);
    EXPECT_GE(blocks([](const auto& b) { return b.count > 0; }), 1);
    EXPECT_GE(blocks([](const auto& b) { return (b.marks & model::BlockState::Painter) != 0; }), 1);
    EXPECT_GE(blocks([](const auto& b) { return (b.marks & model::BlockState::Positive) != 0; }),
              1);
    EXPECT_GE(blocks([](const auto& b) { return (b.marks & model::BlockState::Negative) != 0; }),
              1);
    EXPECT_GE(blocks([](const auto& b) { return b.kind == BlockKind::Bot && b.turn > 0; }), 1);
    EXPECT_GE(blocks([](const auto& b) { return b.kind == BlockKind::Bot && b.turn <= 0; }), 1);
}

}  // namespace
}  // namespace glissade
