/*
 * Builds small interfaces by hand on a 1080x1920 screen and checks which marks are found on them,
 * and in what colour against what ground. The fixture loads an empty scene and gives it a canvas;
 * a test then hangs entities under that root, gathers the marks against a world colour and looks
 * them up by path. No frame is run in between, so the marks come from the scene as it was built.
 * The last test leaves the scene aside and checks how far one colour is mixed towards another to
 * reach a contrast ratio.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "theme/ColorContrast.h"
#include "theme/InterfaceMarks.h"

namespace glissade {
namespace {

using engine::Color;

// A white picture with a clear margin and a grey rim inside it: the colour that meets the
// ground is the rim's.
std::shared_ptr<engine::Image> RimmedSquare(std::uint8_t rim) {
    auto image = std::make_shared<engine::Image>();
    image->width = 8;
    image->height = 8;
    // Zero in all four channels makes the outermost pixels fully clear. The loops leave those
    // untouched, so only pixels 1 to 6 each way become opaque.
    image->rgba.assign(8 * 8 * 4, 0);
    for (int y = 1; y < 7; ++y) {
        for (int x = 1; x < 7; ++x) {
            // Pixel (1, 3) is on the rim and takes the grey; (3, 3) is inside and stays white. The
            // two must differ, or a colour read from the middle would pass for one read from the
            // rim.
            const bool edge = x == 1 || y == 1 || x == 6 || y == 6;
            std::uint8_t* p = image->Pixel(x, y);
            p[0] = p[1] = p[2] = edge ? rim : 255;
            p[3] = 255;
        }
    }
    return image;
}

// Opaque white throughout, so a tint laid on it comes out as the tint itself. At 4 pixels a side,
// slices of 1 still leave a middle of 2.
std::shared_ptr<engine::Image> Solid() {
    auto image = std::make_shared<engine::Image>();
    image->width = 4;
    image->height = 4;
    image->rgba.assign(4 * 4 * 4, 255);
    return image;
}

// Allows under 0.01 a channel, about two and a half steps of an 8-bit colour, to absorb rounding.
// Alpha is left out: colours that differ only in opacity count as near.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f &&
           std::abs(a.b - b.b) < 0.01f;
}

struct Screen {
    Screen() {
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine.Pictures().Add("icon", RimmedSquare(128));
        engine.Pictures().Add("panel", Solid());
        engine.RegisterScene(0, "screen", [](engine::Scene&) {});
        engine.LoadSceneNow(0);
        // The canvas has to follow the load, because Scene() gives whichever scene is current at
        // the call. The pointer belongs to that scene, so a test must not load another and go on
        // using it.
        root = &Scene().CreateEntity("Canvas");
        root->AddComponent<engine::Canvas>();
    }
    engine::Scene& Scene() { return engine.CurrentScene(); }
    engine::Entity& Add(const char* name, engine::Entity& parent, engine::Vec2 at,
                        engine::Vec2 size) {
        engine::Entity& e = Scene().CreateEntity(name, &parent);
        // Places the entity by its offset from the parent's middle. A title 100 high at {0, 300}
        // in a panel 800 high spans 250 to 350, inside the panel's edge at 400.
        e.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        return e;
    }
    std::vector<InterfaceMark> Marks(Color world) {
        InterfaceMarkOptions options;
        options.world = world;
        return InterfaceMarks(Scene(), engine::UiScreen::From(engine.Input()), engine.Pictures(),
                              options);
    }
    // The result points into `marks`, so that vector must outlive it; null means no mark has this
    // path. Paths start below the canvas, as in "Panel/Title".
    const InterfaceMark* Find(const std::vector<InterfaceMark>& marks, const std::string& where) {
        auto it = std::find_if(marks.begin(), marks.end(),
                               [&](const InterfaceMark& m) { return m.where == where; });
        return it == marks.end() ? nullptr : &*it;
    }

    engine::Engine engine;
    engine::Entity* root = nullptr;
};

// Each mark is read against what is really beneath it: the world where nothing is, a
// sliced panel, a translucent veil over it, an icon by its rim; a bar's fill against its
// track, and a disabled button's words not at all.
TEST(InterfaceMarks, EachMarkIsReadAgainstWhatIsDrawnBeneathIt) {
    Screen screen;
    const Color world{0.2f, 0.3f, 0.4f, 1};
    const Color panelColour{0.9f, 0.9f, 0.8f, 1};
    const Color ink{0.1f, 0.1f, 0.5f, 1};

    // The panel reaches 400 units from the centre and this text starts at 650, so the two do not
    // overlap.
    engine::Entity& loose = screen.Add("Loose", *screen.root, {0, 700}, {600, 100});
    loose.AddComponent<engine::UIText>("On the world").color = ink;

    engine::Entity& panel = screen.Add("Panel", *screen.root, {0, 0}, {800, 800});
    auto& panelImage = panel.AddComponent<engine::UIImage>("panel", panelColour);
    panelImage.slice = {1, 1, 1, 1};
    engine::Entity& title = screen.Add("Title", panel, {0, 300}, {600, 100});
    // Half-transparent ink, so the colour seen is its mix with the panel, (0.5, 0.5, 0.65), and
    // not the ink as set.
    title.AddComponent<engine::UIText>("On the panel").color = {0.1f, 0.1f, 0.5f, 0.5f};

    engine::Entity& icon = screen.Add("Icon", panel, {0, 100}, {160, 160});
    // The red tint tells the two greys apart: the rim gives 128/255, about 0.5 red, where the
    // white middle would give 1.
    icon.AddComponent<engine::UIImage>("icon", Color{1, 0, 0, 1}).preserveAspect = true;

    engine::Entity& veil = screen.Add("Veil", panel, {0, -100}, {700, 120});
    // Half black over the panel halves it to (0.45, 0.45, 0.4), the ground expected for the words
    // inside.
    veil.AddComponent<engine::UIImage>("", Color{0, 0, 0, 0.5f});
    engine::Entity& veiled = screen.Add("Veiled", veil, {0, 0}, {600, 100});
    veiled.AddComponent<engine::UIText>("Under a veil").color = Color::White();

    engine::Entity& track = screen.Add("Track", panel, {0, -250}, {600, 30});
    track.AddComponent<engine::UIImage>("", Color{0, 0, 0, 1});
    engine::Entity& fill = screen.Add("Fill", track, {0, 0}, {600, 30});
    auto& fillImage = fill.AddComponent<engine::UIImage>("", Color{0, 1, 0, 1});
    // This handle ties the image to the bar. The mark expected for it is a Bar, read against the
    // black track rather than the panel further down.
    track.AddComponent<engine::ProgressBar>().FilledBar = engine::HandleTo(&fillImage);

    engine::Entity& off = screen.Add("Off", panel, {0, -340}, {300, 60});
    // The caption is the button's child, so it is left out on account of its parent's state, not
    // its own. It has the panel's very colour and could not be read if it were listed.
    off.AddComponent<engine::UIButton>().SetInteractable(false);
    engine::Entity& caption = screen.Add("Caption", off, {0, 0}, {300, 60});
    caption.AddComponent<engine::UIText>("Disabled").color = panelColour;

    engine::Entity& hidden = screen.Add("Hidden", panel, {0, -380}, {300, 60});
    hidden.AddComponent<engine::UIText>("Faded out").color = {0, 0, 0, 0};

    const std::vector<InterfaceMark> marks = screen.Marks(world);
    // The five are Loose, Title, Icon, Veiled and Fill. The panel, the veil and the track serve as
    // grounds and give no marks of their own.
    ASSERT_EQ(marks.size(), 5u);

    const InterfaceMark* onWorld = screen.Find(marks, "Loose");
    ASSERT_NE(onWorld, nullptr);
    EXPECT_EQ(onWorld->kind, InterfaceMark::Kind::Text);
    EXPECT_TRUE(Near(onWorld->under, world));
    EXPECT_TRUE(Near(onWorld->colour, ink));

    const InterfaceMark* onPanel = screen.Find(marks, "Panel/Title");
    ASSERT_NE(onPanel, nullptr);
    EXPECT_TRUE(Near(onPanel->under, panelColour));
    EXPECT_TRUE(Near(onPanel->colour, contrast::Over({0.1f, 0.1f, 0.5f, 0.5f}, panelColour)));

    const InterfaceMark* iconMark = screen.Find(marks, "Panel/Icon");
    ASSERT_NE(iconMark, nullptr);
    EXPECT_EQ(iconMark->kind, InterfaceMark::Kind::Icon);
    EXPECT_TRUE(Near(iconMark->colour, {128 / 255.0f, 0, 0, 1})) << "the rim, tinted";
    EXPECT_TRUE(Near(iconMark->under, panelColour));

    const InterfaceMark* underVeil = screen.Find(marks, "Panel/Veil/Veiled");
    ASSERT_NE(underVeil, nullptr);
    EXPECT_TRUE(Near(underVeil->under, contrast::Over({0, 0, 0, 0.5f}, panelColour)));

    const InterfaceMark* bar = screen.Find(marks, "Panel/Track/Fill");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kind, InterfaceMark::Kind::Bar);
    EXPECT_TRUE(Near(bar->under, {0, 0, 0, 1}));
    EXPECT_TRUE(Near(bar->colour, {0, 1, 0, 1}));

    EXPECT_EQ(screen.Find(marks, "Panel/Off/Caption"), nullptr);
    EXPECT_EQ(screen.Find(marks, "Panel/Hidden"), nullptr);
}

TEST(Legible, KeepsAColourThatReadsAndMixesOneThatDoesNotJustFarEnough) {
    const Color floor{0.93f, 0.95f, 0.96f, 1};
    const Color ink{0.03f, 0.08f, 0.13f, 1};
    EXPECT_TRUE(Near(contrast::Legible(ink, floor, Color::White(), 4.5f), ink));

    const Color orange{1.0f, 0.69f, 0.18f, 1};
    const Color mixed = contrast::Legible(orange, floor, ink, 4.5f);
    const float t = contrast::LegibleMix(orange, floor, ink, 4.5f);
    // Bounds the share of ink: above 0.2 shows that the orange really had to move, below 1 that it
    // was not simply replaced by the ink.
    EXPECT_GT(t, 0.2f);
    EXPECT_LT(t, 1.0f);
    for (contrast::ColorVision vision : contrast::kColorVisions) {
        EXPECT_GE(contrast::ContrastRatio(contrast::SimulateColorVision(mixed, vision),
                                          contrast::SimulateColorVision(floor, vision)),
                  4.5f)
            << contrast::ColorVisionName(vision);
    }
    // A step less of the mix would not read.
    const Color less = engine::Lerp(orange, ink, t - 0.02f);
    // Starts above 21, the highest contrast ratio possible, so the first vision replaces it. The
    // lowest ratio is kept because one vision falling short is enough to reject a mix.
    float weakest = 100;
    for (contrast::ColorVision vision : contrast::kColorVisions) {
        weakest = std::min(weakest,
                           contrast::ContrastRatio(contrast::SimulateColorVision(less, vision),
                                                   contrast::SimulateColorVision(floor, vision)));
    }
    // The 0.05 over the bar is slack for the size of the step: a weakest ratio of 4.52 still
    // passes, 4.6 would mean the mix went further than needed.
    EXPECT_LT(weakest, 4.55f);
    // Nothing short of the far colour reads: the far colour.
    EXPECT_TRUE(Near(contrast::Legible(orange, floor, floor, 4.5f), floor));
}

}  // namespace
}  // namespace glissade
