// Every word, icon and bar the game's screens draw must read on what it is drawn on, in
// every colour scheme and for every kind of colour vision: the screens are built as the
// game builds them, and their labels and images are read as drawn (theme/InterfaceMarks),
// so that a colour a template mixes or a display repaints is judged as the player sees it.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/EditorLevel.h"
#include "content/pictures/PictureFactory.h"
#include "editor/EditorDesk.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/BuildIndex.h"
#include "flow/LevelCompletionDialog.h"
#include "flow/LevelControls.h"
#include "flow/LevelHints.h"
#include "menus/MainMenu.h"
#include "menus/UnlockProgress.h"
#include "play/GameScenes.h"
#include "play/LevelLoading.h"
#include "progress/GameSession.h"
#include "progress/PlayerPreferences.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/TempFolder.h"
#include "theme/ColorContrast.h"
#include "theme/IColorSchemeSource.h"
#include "theme/InterfaceMarks.h"

namespace glissade::testing {
namespace {

using contrast::ColorVision;

// WCAG 2.x level AA: 4.5:1 for text of ordinary size (1.4.3), 3:1 for the graphics one
// needs to understand a screen (1.4.11), here every icon and the filled part of every bar.
// Large text would pass at 3:1, but one bar for every word keeps the schemes simple.
constexpr float kTextBar = 4.5f;
constexpr float kMarkBar = 3.0f;

float Bar(InterfaceMark::Kind kind) {
    return kind == InterfaceMark::Kind::Text ? kTextBar : kMarkBar;
}

const char* KindName(InterfaceMark::Kind kind) {
    switch (kind) {
        case InterfaceMark::Kind::Text:
            return "text";
        case InterfaceMark::Kind::Icon:
            return "icon";
        case InterfaceMark::Kind::Bar:
            return "bar";
    }
    return "";
}

// The weakest contrast of a pair over the four visions (the colour-blind ones simulated
// with the matrices of Machado, Oliveira and Fernandes 2009, theme/ColorContrast.cpp), and
// the vision it is seen with.
std::pair<float, ColorVision> Weakest(engine::Color colour, engine::Color under) {
    std::pair<float, ColorVision> weakest{1e9f, ColorVision::Normal};
    for (ColorVision vision : contrast::kColorVisions) {
        const float ratio = contrast::ContrastRatio(contrast::SimulateColorVision(colour, vision),
                                                    contrast::SimulateColorVision(under, vision));
        if (ratio < weakest.first)
            weakest = {ratio, vision};
    }
    return weakest;
}

struct Screen {
    const char* name;
    int width;
    int height;
};
constexpr Screen kScreens[] = {{"phone", 1080, 1920}, {"desktop", 1280, 720}};

// The problems of one screen as it stands: "Night, phone, home: Stage 1/Stage Progress
// '12/12' (text) 1.27:1 under normal vision, needs 4.5:1".
class Audit {
  public:
    void Check(engine::Engine& engine, const std::string& scheme, const std::string& where) {
        const engine::Scene& scene = engine.CurrentScene();
        InterfaceMarkOptions options;
        if (const auto* camera = scene.FindObjectOfType<engine::Camera>())
            options.world = camera->backgroundColor;
        // A level's preview, and the card a locked level shows in its place (drawn faint
        // under the word "Locked", which is judged), are pictures, not marks.
        options.isPicture = [](const std::string& picture) {
            return picture.starts_with("preview-") || picture == "locked-preview";
        };
        const std::vector<InterfaceMark> marks = InterfaceMarks(
            scene, engine::UiScreen::From(engine.Input()), engine.Pictures(), options);
        ++screens_;
        marks_ += marks.size();
        for (const InterfaceMark& mark : marks) {
            const auto [ratio, vision] = Weakest(mark.colour, mark.under);
            if (table_) {
                *table_ << fmt::format("{}\t{}\t{}\t{}\t{}\t{:.2f}\t{:.2f}\t{}\t{}\t{}\n", scheme,
                                       where, mark.where, OneLine(mark.what), KindName(mark.kind),
                                       contrast::ContrastRatio(mark.colour, mark.under), ratio,
                                       contrast::ColorVisionName(vision), Hex(mark.colour),
                                       Hex(mark.under));
            }
            if (ratio < Bar(mark.kind)) {
                Problem(fmt::format("{}, {}: {} '{}' ({}) {:.2f}:1 under {}, needs {:.1f}:1",
                                    scheme, where, mark.where, mark.what, KindName(mark.kind),
                                    ratio, contrast::ColorVisionName(vision), Bar(mark.kind)));
            }
        }
    }
    // A figure judged outside the walk, for the table.
    void Figure(const std::string& scheme, const std::string& where, const std::string& what,
                float ratio) {
        if (table_) {
            *table_ << fmt::format("{}\t{}\t{}\t{}\ticon\t{:.2f}\t{:.2f}\t-\t-\t-\n", scheme, where,
                                   what, what, ratio, ratio);
        }
    }
    void Problem(std::string line) {
        if (std::find(problems_.begin(), problems_.end(), line) == problems_.end())
            problems_.push_back(std::move(line));
    }
    const std::vector<std::string>& Problems() const { return problems_; }
    int Screens() const { return screens_; }
    std::size_t Marks() const { return marks_; }

    // Every mark's figures, one line each, to a file (GLISSADE_CONTRAST_TABLE names it).
    void WriteTable(const char* file) {
        if (file)
            table_.emplace(file);
    }

  private:
    static std::string OneLine(std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        std::replace(text.begin(), text.end(), '\t', ' ');
        return text;
    }
    static std::string Hex(engine::Color c) {
        auto byte = [](float v) {
            return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
    }
    std::optional<std::ofstream> table_;
    std::vector<std::string> problems_;
    int screens_ = 0;
    std::size_t marks_ = 0;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

// The game as a window plays it, headless, for one player whose data folder holds the
// first `solved` levels of the catalogue solved and draws every level in one scheme (or,
// with -1, each in its own).
class Game {
  public:
    Game(int solved, int scheme, const Screen& screen) {
        session_ = std::make_shared<GameSession>(folder_.Path());
        if (scheme >= 0) {  // else each level in its own
            PlayerPreferences preferences;
            preferences.colourScheme =
                ShippedAssets()
                    .colorSchemeManager->colorSchemes.at(static_cast<std::size_t>(scheme))
                    .Name;
            session_->SavePreferences(preferences);
        }
        engine_.SetDataFolder(session_->DataFolder());
        session_->Attach(engine_);
        engine_.Input().screenWidth = screen.width;
        engine_.Input().screenHeight = screen.height;
        engine_.Input().screenDpi = screen.width > screen.height ? 96 : 420;
        GameAssets assets = ShippedAssets();
        assets.session = session_;
        scenes_ = RegisterGameScenes(engine_, std::move(assets), session_, nullptr);
        if (!scenes_)
            throw std::runtime_error("the game's scenes did not register");
        AddGamePictures(engine_.Pictures());
        for (int i = 0; i < solved; ++i)
            session_->SaveGame().LevelCompleted(Level(i), 5, 30);
    }

    engine::Engine& Engine() { return engine_; }
    EditorDesk& Desk() { return *scenes_->assets->editorDesk; }
    void RunFrames(int frames) { engine_.RunFrames(frames); }
    const SceneReference& Level(int place) const {
        return session_->Catalogue().levels.at(static_cast<std::size_t>(place));
    }

    // Opens a scene and runs it until its transition has faded out.
    void Open(int buildIndex) {
        engine_.LoadSceneNow(buildIndex);
        engine_.RunFrames(2);  // started: the home screen lays out its grid then
        Settle();
    }
    void Settle() {
        RunUntil([&] {
            for (const auto* image : engine_.CurrentScene().FindObjectsOfType<engine::UIImage>()) {
                if (image->picture.starts_with("transition-") &&
                    image->GetEntity().ActiveInHierarchy() && image->color.a > 0)
                    return false;
            }
            return true;
        });
    }
    // Runs frames until `done`, at most a minute of game time.
    bool RunUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 60 * 60; ++frame) {
            if (done())
                return true;
            engine_.RunFrames(1);
        }
        return done();
    }

  private:
    TempFolder folder_;
    std::shared_ptr<GameSession> session_;
    engine::Engine engine_;
    std::optional<GameScenes> scenes_;
};

// The hint's arrow lies on its block and leans out over the floor: its rim (the interface
// colour) or its glow (the highlight), as faint as their pulse makes them, must stand out
// from both at 3:1.
void CheckHintArrow(engine::Engine& engine, Audit& audit, const std::string& scheme,
                    const std::string& where) {
    engine::Scene& scene = engine.CurrentScene();
    auto* hints = scene.FindObjectOfType<LevelHints>();
    ASSERT_NE(hints, nullptr);
    hints->RequestHint();
    hints->FinishSearches();
    engine.RunFrames(1);
    engine::Entity* arrow = scene.Find("Hint Arrow");
    ASSERT_NE(arrow, nullptr) << where << ": no hint arrow";
    auto colour = [&](const char* part) {
        engine::Entity* e = arrow->FindChild(part);
        auto* sprite = e ? e->GetComponent<engine::SpriteRenderer>() : nullptr;
        return sprite ? sprite->GetColor() : engine::Color::Clear();
    };
    const engine::Color rim = colour("Rim Head");
    const engine::Color glow = colour("Head");
    const ColorScheme* colours = LevelColorScheme(scene);
    ASSERT_NE(colours, nullptr);
    const std::pair<const char*, engine::Color> grounds[] = {{"its block", colours->block},
                                                             {"the floor", colours->floor}};
    for (const auto& [name, ground] : grounds) {
        const auto [rimRatio, rimVision] = Weakest(contrast::Over(rim, ground), ground);
        const auto [glowRatio, glowVision] = Weakest(contrast::Over(glow, ground), ground);
        const float best = std::max(rimRatio, glowRatio);
        audit.Figure(scheme, where, std::string("hint arrow on ") + name, best);
        if (best < kMarkBar) {
            audit.Problem(fmt::format(
                "{}, {}: the hint arrow on {} {:.2f}:1 (rim {:.2f}:1 under "
                "{}, glow {:.2f}:1 under {}), needs {:.1f}:1",
                scheme, where, name, best, rimRatio, contrast::ColorVisionName(rimVision),
                glowRatio, contrast::ColorVisionName(glowVision), kMarkBar));
        }
    }
}

const char* kMenuNames[] = {"home", "settings", "progress", "credits", "reset"};
const int kMenuIndexes[] = {kHomeBuildIndex, kSettingsBuildIndex, kProgressBuildIndex,
                            kCreditsBuildIndex, kResetBuildIndex};

// The level at `place`, its controls with each of their notices, a hint, and the
// completion dialog once its lines have played out.
void CheckLevel(Game& game, Audit& audit, const std::string& scheme, const std::string& on,
                int place, const char* waitFor) {
    const SceneReference& level = game.Level(place);
    const std::string where = fmt::format("{}, level {}", on, level.levelName);
    game.Open(level.levelSceneBuildIndex);
    engine::Engine& engine = game.Engine();
    audit.Check(engine, scheme, where + " playing");

    CheckHintArrow(engine, audit, scheme, where);

    auto* controls = engine.CurrentScene().FindObjectOfType<LevelControls>();
    ASSERT_NE(controls, nullptr);
    controls->ShowNote("no hint");
    audit.Check(engine, scheme, where + " with a note");
    controls->ShowLevelLost();
    audit.Check(engine, scheme, where + " lost");

    auto* dialog = engine.CurrentScene().FindObjectOfType<LevelCompletionDialog>(true);
    ASSERT_NE(dialog, nullptr);
    dialog->Show(true, level);
    auto* progress = dialog->GetEntity().GetComponent<UnlockProgress>();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(game.RunUntil([&] {
        const engine::UIText* text = progress->AchievementUnlockProgressText.Get();
        const engine::UIText* stage = progress->StageProgressText.Get();
        return text && stage && text->text.find(waitFor) != std::string::npos &&
               stage->text.find(waitFor) != std::string::npos;
    })) << where
        << ": the dialog's lines never said " << waitFor;
    game.RunFrames(60);
    audit.Check(engine, scheme, where + " solved");

    // Solved again: the star shows as won before.
    game.Open(level.levelSceneBuildIndex);
    auto* again = engine.CurrentScene().FindObjectOfType<LevelCompletionDialog>(true);
    ASSERT_NE(again, nullptr);
    again->Show(false, level);
    game.RunFrames(90);
    audit.Check(engine, scheme, where + " solved again");
}

TEST(InterfaceContrast, EveryScreenReadsInEverySchemeForEveryVision) {
    const auto& schemes = ShippedAssets().colorSchemeManager->colorSchemes;
    ASSERT_FALSE(schemes.empty());
    Audit audit;
    audit.WriteTable(std::getenv("GLISSADE_CONTRAST_TABLE"));
    for (std::size_t s = 0; s < schemes.size(); ++s) {
        const std::string scheme = schemes[s].Name;
        for (const Screen& screen : kScreens) {
            // A player with the first stage solved: the stage complete, a gadget just
            // unlocked, full bars and the home screen's marks of a finished stage.
            {
                Game game(12, static_cast<int>(s), screen);
                for (std::size_t m = 0; m < std::size(kMenuNames); ++m) {
                    game.Open(kMenuIndexes[m]);
                    audit.Check(game.Engine(), scheme,
                                fmt::format("{}, {}", screen.name, kMenuNames[m]));
                }
                CheckLevel(game, audit, scheme, screen.name, 11, "!");
                // The editor with a board of every kind of piece, in the scheme, a piece
                // selected for its panel; and My levels, listing that board.
                EditorDraft board = DraftFromLevel(LoadNamedLevel(ShippedAssets(), "grand-tour"));
                board.scheme = static_cast<int>(s);
                game.Desk().Open(board, "");
                game.Desk().selected = board.IndexOf(3, 2);
                game.Open(kEditorBuildIndex);
                audit.Check(game.Engine(), scheme, fmt::format("{}, editor", screen.name));
                game.Open(kMyLevelsBuildIndex);
                audit.Check(game.Engine(), scheme, fmt::format("{}, my levels", screen.name));
            }
            // A new player on the first level: empty and part-filled bars.
            {
                Game game(1, static_cast<int>(s), screen);
                game.Open(kHomeBuildIndex);
                audit.Check(game.Engine(), scheme, fmt::format("{}, home", screen.name));
                game.Open(kProgressBuildIndex);
                audit.Check(game.Engine(), scheme, fmt::format("{}, progress", screen.name));
                CheckLevel(game, audit, scheme, screen.name, 0, "1/");
            }
        }
    }
    // Each level in its own scheme, as the game starts: the home screen's tiles of every
    // scheme side by side, and dialogs that show the next level's mark in its colours.
    for (const Screen& screen : kScreens) {
        Game game(12, -1, screen);
        game.Open(kHomeBuildIndex);
        audit.Check(game.Engine(), "own schemes", fmt::format("{}, home", screen.name));
        for (int place : {11, 23, 35, 47, 59}) {
            const SceneReference& level = game.Level(place);
            game.Open(level.levelSceneBuildIndex);
            auto* dialog =
                game.Engine().CurrentScene().FindObjectOfType<LevelCompletionDialog>(true);
            ASSERT_NE(dialog, nullptr);
            dialog->Show(false, level);
            game.RunFrames(90);
            audit.Check(game.Engine(), "own schemes",
                        fmt::format("{}, level {} solved", screen.name, level.levelName));
        }
    }
    // The walk saw the screens: a walk that finds nothing proves nothing.
    EXPECT_GT(audit.Marks(), static_cast<std::size_t>(audit.Screens()) * 4);
    EXPECT_TRUE(audit.Problems().empty()) << audit.Problems().size() << " marks under their bar:\n"
                                          << Joined(audit.Problems());
}

}  // namespace
}  // namespace glissade::testing
