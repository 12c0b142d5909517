/*
 * Builds the rolling credits on top of the shared menu screen. A see-through button lies under
 * everything and leads home, while the title band is made opaque to cover passing text. The words
 * come as one flat list of styled lines, the player's own figures first when the game is finished,
 * and a single downward pass turns them into text entities on a column. That pass also adds up the
 * column's height, which CreditsRoll gets last along with the speed and the opening pause.
 */
#include "content/screens/CreditsScreen.h"

#include <memory>
#include <string>
#include <vector>

#include "content/templates/MenuScreenTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "menus/CreditsRoll.h"
#include "menus/GameSummary.h"
#include "menus/MainMenu.h"
#include "menus/TurnedLayout.h"
#include "progress/GameSession.h"
#include "theme/ColorContrast.h"
#include "theme/UIColorSetter.h"
#include "theme/UIFloorColorSetter.h"
#include "theme/UIHighlightInkColorSetter.h"

namespace glissade {

namespace {

// Canvas units.
constexpr float kColumnWidth = 960;
constexpr float kRollSpeed = 70;  // a second
// How long the player's figures stand still before the credits roll on.
constexpr float kSummarySeconds = 7;

// A style settles a line's height in HeightOf and its weight, colour and alignment in the build
// loop, so a new style needs a case in both. Gap takes up height but makes no entity.
enum class Style { Title, Heading, Figure, Name, Licence, Gap };

struct Line {
    Style style;
    std::string text;
};

// The player's game, once it is over: each figure over what it counts.
std::vector<Line> Summary(const GameSummary& summary) {
    std::vector<Line> lines = {
        {Style::Heading, "Your game"},
        {Style::Figure, summary.SolvedText()},
        {Style::Licence, "levels solved"},
    };
    // Without any level that has a par, the figure is left out rather than shown as nought.
    if (summary.withPar > 0) {
        lines.push_back({Style::Figure, GameSummary::CountText(summary.atPar)});
        lines.push_back({Style::Licence, "solved at par or better"});
    }
    lines.push_back({Style::Figure, GameSummary::CountText(summary.moves)});
    lines.push_back({Style::Licence, "moves to solve them"});
    lines.push_back({Style::Figure, GameSummary::TimeText(summary.seconds)});
    lines.push_back({Style::Licence, "played"});
    // Two gaps set 180 units between the figures and the title. The whole summary is 1026 units
    // high with the par figure, 842 without it.
    lines.push_back({Style::Gap, ""});
    lines.push_back({Style::Gap, ""});
    return lines;
}

// What the game is made of: ours, then every library and font the installed game uses,
// with its licence.
const std::vector<Line>& Credits() {
    // Built on the first call and kept for the life of the program; the screen copies the lines
    // out, so the shared list never changes.
    static const std::vector<Line> lines = {
        {Style::Title, "Glissade"},
        {Style::Licence, "A sliding-block puzzle"},
        {Style::Gap, ""},
        {Style::Heading, "Made by"},
        {Style::Name, "The Glissade developers"},
        {Style::Gap, ""},
        {Style::Heading, "Design"},
        {Style::Name, "The Glissade developers"},
        {Style::Heading, "Code"},
        {Style::Name, "The Glissade developers"},
        {Style::Licence, "on an engine of our own"},
        {Style::Heading, "Levels"},
        {Style::Name, "The Glissade developers"},
        {Style::Licence, "each one proven by the game's own solver"},
        {Style::Heading, "Sounds"},
        {Style::Name, "Made in code"},
        {Style::Licence, "synthesised as the game starts"},
        {Style::Heading, "Pictures"},
        {Style::Name, "Made in code"},
        {Style::Licence, "painted as the game starts"},
        {Style::Gap, ""},
        {Style::Heading, "Built with"},
        {Style::Name, "SDL2"},
        {Style::Licence, "zlib licence"},
        {Style::Name, "SDL2_ttf"},
        {Style::Licence, "zlib licence"},
        {Style::Name, "SDL2_image"},
        {Style::Licence, "zlib licence"},
        {Style::Name, "SDL2_mixer"},
        {Style::Licence, "zlib licence"},
        {Style::Name, "FreeType"},
        {Style::Licence, "FreeType License (FTL)"},
        {Style::Name, "Box2D"},
        {Style::Licence, "MIT licence"},
        {Style::Name, "{fmt}"},
        {Style::Licence, "MIT licence"},
        {Style::Name, "spdlog"},
        {Style::Licence, "MIT licence"},
        {Style::Name, "JSON for Modern C++"},
        {Style::Licence, "MIT licence"},
        {Style::Name, "toml++"},
        {Style::Licence, "MIT licence"},
        {Style::Name, "CLI11"},
        {Style::Licence, "BSD 3-Clause licence"},
        {Style::Name, "libcurl"},
        {Style::Licence, "curl licence"},
        {Style::Gap, ""},
        {Style::Heading, "Font"},
        {Style::Name, "Open Sans"},
        {Style::Licence, "Apache License 2.0"},
        {Style::Gap, ""},
        {Style::Heading, "Thank you for playing"},
    };
    return lines;
}

// The height is also the base of the font size, so changing one here changes the size of the words
// as well as the spacing.
float HeightOf(Style style) {
    switch (style) {
        case Style::Title:
            return 170;
        case Style::Heading:
            return 110;
        case Style::Figure:
            return 120;
        case Style::Name:
            return 84;
        case Style::Licence:
            return 64;
        case Style::Gap:
            return 90;
    }
    // Every style returns above. Leaving out a default case lets the compiler warn when a new
    // style has no height.
    return 0;
}

}  // namespace

void BuildCreditsScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    const MenuScreen screen = AddMenuScreen(scene, assets, "Credits");
    const ColorScheme& scheme = *screen.scheme;

    // A tap anywhere but on the back button skips the credits as Back does. Drawn first,
    // so the back button stays on top of it.
    engine::Entity& skip = scene.CreateEntity("Tap To Skip", screen.content);
    auto& skipRect = skip.AddComponent<engine::RectTransform>();
    // The negative top inset takes the tap area past the content's top edge, over the title band.
    // The turned layout has a band of another height, hence its own placement below.
    skipRect.Stretch(0, 0, 0, -kMenuTitleBandHeight);
    screen.layout->Add(skipRect, RectPlacement::Stretched(0, 0, 0, -kMenuTitleBandHeightTurned));
    // Alpha 0: it is there to give the button an area to be tapped, not to be seen.
    skip.AddComponent<engine::UIImage>("", engine::Color{0, 0, 0, 0});
    auto& skipButton = skip.AddComponent<engine::UIButton>();
    // No change of size on a press, as the button spans the screen and has nothing to show for it.
    skipButton.pressedScale = 1;
    skipButton.Click.Subscribe(
        [m = engine::HandleTo(screen.mainMenu), b = engine::HandleTo(&skipButton)] {
            // Both are held by handle, so a click that comes after either is gone does nothing.
            engine::UIButton* button = b.Get();
            MainMenu* menu = m.Get();
            if (!button || !menu)
                return;
            button->SetInteractable(false);  // once
            menu->StartGame();
        });

    // The title band hides the lines as they roll up under it.
    engine::Entity& band = *screen.backButton->GetEntity().Parent()->Parent();
    // The band is found as the back button's grandparent, so this relies on how deep AddMenuScreen
    // nests that button. Its image takes no taps, which leaves those beside the button to the skip
    // area.
    band.AddComponent<engine::UIImage>("").raycastTarget = false;
    band.AddComponent<UIFloorColorSetter>();

    // Two entities: the roll stays stretched over the content and carries CreditsRoll, while the
    // column inside it is what gets rolled. The column is placed only after the loop, when its
    // height is known.
    engine::Entity& roll = scene.CreateEntity("Credits Roll", screen.content);
    roll.AddComponent<engine::RectTransform>().Stretch();
    engine::Entity& column = scene.CreateEntity("Credits", &roll);
    auto& columnRect = column.AddComponent<engine::RectTransform>();

    // Once the final level is solved the credits open with the player's game.
    std::vector<Line> lines;
    bool withSummary = false;
    // A run without a session or a catalogue has no figures to show and gets the plain credits.
    if (assets.session && assets.session->HasCatalogue()) {
        const GameSummary summary = GameSummary::Of(
            assets.session->Catalogue(), assets.session->SaveGame(), &assets.session->Bests());
        if (summary.finished) {
            lines = Summary(summary);
            withSummary = true;
        }
    }
    lines.insert(lines.end(), Credits().begin(), Credits().end());

    float y = -60;  // a little air under the title band
    // y is the top of the next line, counted down from the column's top. Without a summary the
    // title stands at -60, its subtitle at -230, and the first heading at -384, after a gap.
    for (const Line& line : lines) {
        const float height = HeightOf(line.style);
        if (line.style != Style::Gap) {
            engine::Entity& e = scene.CreateEntity("Line", &column);
            // Anchor and pivot are both top centre, so y places the line's upper edge and its
            // height grows downwards.
            e.AddComponent<engine::RectTransform>().Place({0.5f, 1}, {0.5f, 1}, {0, y},
                                                          {kColumnWidth, height});
            auto& text = e.AddComponent<engine::UIText>(line.text, height * 0.62f);
            // A text too long for the column shrinks instead of spilling: a name, 84 high, may go
            // from about 52 down to about 29.
            text.autoSize = true;
            text.minFontSize = height * 0.35f;
            text.maxFontSize = height * 0.62f;
            switch (line.style) {
                case Style::Title:
                    text.bold = true;
                    e.AddComponent<UIHighlightInkColorSetter>();
                    break;
                case Style::Heading:
                    text.bold = true;
                    e.AddComponent<UIHighlightInkColorSetter>();
                    // Set low, a heading sits close to what follows it. Figures do the same with
                    // their captions, and licences are set high to stay by the line above.
                    text.verticalAlignment = engine::VerticalAlignment::Bottom;
                    break;
                case Style::Figure:
                    text.bold = true;
                    e.AddComponent<UIColorSetter>();
                    text.verticalAlignment = engine::VerticalAlignment::Bottom;
                    break;
                case Style::Name:
                    text.bold = true;
                    e.AddComponent<UIColorSetter>();
                    break;
                // No setter component here: the colour is worked out once, as the screen is built.
                // It is moved towards the full interface colour where the mix falls short of a
                // contrast of 4.5 on the floor.
                case Style::Licence:
                    // Fainter than the names: the interface colour, part seen, yet read.
                    text.color = contrast::Legible(
                        contrast::Over({scheme.UI.r, scheme.UI.g, scheme.UI.b, 0.75f},
                                       scheme.floor),
                        scheme.floor, scheme.UI, 4.5f);
                    text.verticalAlignment = engine::VerticalAlignment::Top;
                    break;
                case Style::Gap:
                    break;
            }
        }
        // Outside the test above, so that gaps move the next line down too.
        y -= height;
    }
    // Includes the 60 units of air at the top. The credits alone come to 4418, about 63 seconds at
    // kRollSpeed.
    const float height = -y;
    columnRect.Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {kColumnWidth, height});

    auto& credits = roll.AddComponent<CreditsRoll>();
    credits.content = engine::HandleTo(&columnRect);
    credits.contentHeight = height;
    credits.speed = kRollSpeed;
    // With no figures to read, the roll starts at once.
    credits.holdSeconds = withSummary ? kSummarySeconds : 0;
    credits.loop = true;
}

}  // namespace glissade
