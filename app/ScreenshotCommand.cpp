/*
 * Renders one scene to a PNG without a display: a level, the daily puzzle, the first level of an
 * endless run, or a menu or editor screen. The command's options are first bound to a shared
 * options object, and the run then goes from cheap argument checks to loading assets, registering
 * scenes, driving frames and capturing the picture. The order matters: scenes are registered
 * before the front end loads one, and flicks, hint, leaving and taps are played in that sequence
 * before the last frames run. Exit status 2 means an argument was refused, 1 that something could
 * not be loaded, made, played or written, and 0 that the picture was saved.
 */
#include "app/ScreenshotCommand.h"

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>

#include "app/CommandValidators.h"
#include "content/BoardModelBuilder.h"
#include "content/ContentError.h"
#include "content/EditorLevel.h"
#include "content/GeneratedLevels.h"
#include "content/LevelSceneBuilder.h"
#include "content/pictures/PictureFactory.h"
#include "content/screens/MenuScenes.h"
#include "content/sounds/SoundFactory.h"
#include "core/ItemMoveManager.h"
#include "core/model/Solver.h"
#include "engine/core/CalendarDay.h"
#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "flow/BuildIndex.h"
#include "flow/LevelHints.h"
#include "flow/SceneManager.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "play/Flicks.h"
#include "play/GameScenes.h"
#include "play/LevelLoading.h"
#include "play/LevelPreviews.h"
#include "play/SolutionPlayback.h"
#include "progress/GameSession.h"

namespace glissade {

// Compares the lower-cased extension, so "shot.PNG" passes and "shot.png.txt" does not. A file
// called just ".png" fails too, since std::filesystem takes a leading dot as part of the name and
// gives it an empty extension.
bool IsPngFile(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char holds for bytes above 127 where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

namespace {

// What keeps a file from being made in `file`'s folder, or nothing.
std::string OutputFolderProblem(const std::filesystem::path& file) {
    // A bare name such as "shot.png" has no parent path, so the current folder is checked instead
    // of an empty path.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code error;
    // The overload with an error code keeps a missing folder from throwing; it then shows up as a
    // status that does not exist.
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    const std::string shown = engine::Printable(folder.string());
    if (!std::filesystem::exists(status))
        return fmt::format("the folder {} does not exist", shown);
    if (!std::filesystem::is_directory(status))
        return fmt::format("{} is not a folder", shown);
    // Making a new entry in a folder takes both write and search permission, hence the two flags
    // together.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return fmt::format("the folder {} cannot be written in: {}", shown, std::strerror(errno));
    return {};
}

}  // namespace

// Strips the "level:" prefix, so "level:Intro" gives "Intro", which lets a level be asked for even
// when a menu screen has the same name. Text without the prefix comes back unchanged.
std::string LevelOfScene(const std::string& scene) {
    constexpr std::string_view kLevelPrefix = "level:";
    // A file that happens to be called so is still that file.
    if (scene.starts_with(kLevelPrefix) && !std::filesystem::is_regular_file(scene))
        return scene.substr(kLevelPrefix.size());
    return scene;
}

// Does the whole run for one picture. Arguments are checked here again even though the command
// line has validators, so a caller that fills ScreenshotOptions itself gets the same answers.
int RunScreenshot(const CommonOptions& common, const ScreenshotOptions& options) {
    int width = 0;
    int height = 0;
    if (!ParseSizeOption(options.size, width, height))
        return 2;
    if (!IsPngFile(options.out)) {
        fmt::print(stderr, "glissade: {}\n", kOnlyPng);
        return 2;
    }
    const std::optional<std::vector<Flick>> parsed = ParseFlickOptions(options.flicks);
    if (!parsed)
        return 2;
    // A copy that can grow: --solve appends its moves to the ones given by hand, and one loop
    // plays them all.
    std::vector<Flick> flicks = *parsed;
    // The picture is written once the scene has played: a folder it cannot go in is told
    // before anything is drawn.
    if (const std::string problem = OutputFolderProblem(options.out); !problem.empty()) {
        fmt::print(stderr, "glissade: cannot write {}: {}\n",
                   engine::Printable(options.out.string()), problem);
        return 1;
    }
    const auto session = OpenSession(common);
    engine::Engine engine;
    engine.SetDataFolder(session->DataFolder());
    session->Attach(engine);
    // A menu screen by its name, a level opened in the editor, the day's puzzle, or a level.
    constexpr std::string_view kEditorPrefix = "editor:";
    // Holds the level's name for the editor: "editor:Intro" gives "Intro". It stays empty for
    // every other scene, and for a regular file whose name starts with "editor:".
    std::optional<std::string> edited;
    if (options.scene.starts_with(kEditorPrefix) &&
        !std::filesystem::is_regular_file(options.scene))
        edited = options.scene.substr(kEditorPrefix.size());
    // From here on, `menu` decides the path: with a value, the scene is loaded by that build index
    // and no level is read for it; without one, the scene is taken as a level's name or file.
    std::optional<int> menu =
        edited ? std::optional(kEditorBuildIndex) : MenuSceneBuildIndex(options.scene);
    std::optional<engine::CalendarDay> daily;
    if (constexpr std::string_view kDaily = "daily:";
        options.scene.starts_with(kDaily) && !std::filesystem::is_regular_file(options.scene)) {
        daily = engine::CalendarDay::Parse(std::string_view(options.scene).substr(kDaily.size()));
        if (!daily) {
            fmt::print(stderr, "glissade: {}: a daily puzzle is named daily:YYYY-MM-DD\n",
                       engine::Printable(options.scene));
            return 2;
        }
        // The day's puzzle has a build index of its own, so it takes the menu path for loading
        // although it is played like a level.
        menu = kDailyBuildIndex;
    }
    // The first level of a new endless run (made from --seed).
    const bool endless = options.scene == "endless" && !std::filesystem::is_regular_file("endless");
    if (endless)
        menu = kEndlessBuildIndex;
    // Daily and endless scenes are exempt because they have a board to play on. The editor accepts
    // --scheme alone, since its draft carries a colour scheme; the other options need a level in
    // play.
    if (menu && !daily && !endless &&
        (!flicks.empty() || options.leave || options.hint || (options.scheme && !edited) ||
         options.solve)) {
        fmt::print(stderr,
                   "glissade: --flick, --leave, --hint and --scheme are for a level, not the {} "
                   "screen\n",
                   options.scene);
        return 2;
    }
    std::optional<CommandLevel> loaded;
    // A menu scene needs the assets but no board, so it is paired with an empty LevelData.
    if (menu) {
        if (auto assets = LoadAssetsForCommand())
            loaded = CommandLevel{std::move(*assets), {}};
    } else {
        loaded = LoadLevelForCommand(LevelOfScene(options.scene));
    }
    if (!loaded)
        return 1;
    // The level is loaded a second time for its board only: the draft goes to the desk in
    // `loaded`, whose assets the scenes are registered with, and the assets loaded beside the
    // board are dropped. The desk must be filled before the editor scene starts.
    if (edited) {
        std::optional<CommandLevel> board = LoadLevelForCommand(*edited);
        if (!board)
            return 1;
        EditorDraft draft = DraftFromLevel(board->level);
        if (options.scheme)
            draft.scheme = *options.scheme;
        loaded->assets.editorDesk->Open(std::move(draft), "");
    }
    if (options.scheme) {
        // The number of schemes is known only once the assets are loaded, so the exact range is
        // checked here. With 5 schemes, 4 is accepted, and 5 is refused with the range 0 to 4.
        const int count = static_cast<int>(loaded->assets.colorSchemeManager->colorSchemes.size());
        if (*options.scheme < 0 || *options.scheme >= count) {
            fmt::print(stderr,
                       "glissade: --scheme {}: there are {} colour schemes, numbered 0 to {}\n",
                       *options.scheme, count, count - 1);
            return 2;
        }
    }
    // The whole scene plays, controller and all: a solving flick saves the completion in
    // the data folder, as the game would.
    loaded->assets.session = session;
    // The day's puzzle, once made below; the flicks are played on it as on any level.
    LevelData dailyLevel;
    // For daily and endless scenes this reference is bound while `dailyLevel` is still empty. The
    // assignments further down fill that same object, so later uses of `level` see the finished
    // puzzle.
    const LevelData& level = daily || endless ? dailyLevel : loaded->level;
    // A null level tells the registration that no level was named on the command line; the made
    // puzzle does not exist yet at this point.
    const std::optional<GameScenes> scenes =
        RegisterGameScenes(engine, loaded->assets, session, menu ? nullptr : &level);
    if (!scenes)
        return 1;
    // A borrowed pointer into the scenes' assets. It may be null, so each use tests it first.
    GeneratedLevels* generated = scenes->assets->generatedLevels.get();
    if (daily && generated) {
        generated->WantDaily(*daily);
        // Waits for the requested puzzle to be made; DailyLevel is read only after this, and an
        // empty result ends the run.
        generated->FinishAll();
        if (!generated->DailyLevel()) {
            fmt::print(stderr, "glissade: no daily puzzle could be made for {}\n", daily->Text());
            return 1;
        }
        dailyLevel = *generated->DailyLevel();
    }
    if (endless && generated) {
        generated->WantEndless();
        generated->FinishAll();
        // The run is started before its level is read, and a failed start returns before
        // EndlessLevel is dereferenced.
        if (!generated->StartEndlessRun()) {
            fmt::print(stderr, "glissade: no level could be made for an endless run\n");
            return 1;
        }
        dailyLevel = *generated->EndlessLevel();
    }
    // An edited level is left out because its draft already took the scheme above.
    if (options.scheme && !edited) {
        // Asked for on the command line, the scheme wins over one the player chose in
        // Settings for every level (for this run only: the file stays as it is).
        PlayerPreferences preferences = session->Preferences();
        preferences.colourScheme.clear();
        session->UsePreferences(preferences);
        // The level's scene built again in the scheme asked for; a level of the catalogue
        // would otherwise open as the catalogue has it.
        auto shown = std::make_shared<LevelData>(level);
        // A listed level with the same guid replaces the whole copy. This has to come before the
        // two assignments below, which would otherwise be overwritten by the catalogue's values.
        for (const auto& listed : scenes->levels) {
            if (listed && listed->reference.guid == level.reference.guid)
                *shown = *listed;
        }
        shown->reference.colorSchemeIndex = *options.scheme;
        shown->reference.levelSceneBuildIndex = scenes->startBuildIndex;
        // The lambda holds `shown` by shared pointer, so the changed level lives as long as the
        // registered scene needs it, past the end of this block.
        engine.RegisterScene(scenes->startBuildIndex, shown->reference.levelName,
                             [assets = scenes->assets, shown](engine::Scene& scene) {
                                 BuildLevelScene(scene, shown, *assets);
                             });
    }
    AddGamePictures(engine.Pictures());
    AddGameSounds(engine.Sounds());

    // A picture is taken in silence, and without holding the sound device meanwhile.
    platform::WindowOptions window = platform::WindowOptions::Offscreen(width, height);
    // Left empty when --dpi is not given, in which case the display's own density counts.
    window.screenDpi = options.dpi;
    platform::SdlFrontEnd frontEnd(engine, window);
    // The completion dialog shows the levels as pictures, drawn once now.
    AddLevelPreviews(frontEnd, engine.Pictures(), *scenes->assets, scenes->levels);
    engine.LoadSceneNow(menu ? *menu : scenes->startBuildIndex);
    frontEnd.RunFrame();  // the scene starts
    // What the scene asked the game to make (the home screen's daily puzzle and endless
    // run) is made before the picture is taken.
    if (generated)
        generated->FinishAll();
    // Null on a screen that has no moves to manage, which is why the waiting loops below test it
    // before asking whether it is busy.
    const auto* moves = engine.CurrentScene().FindObjectOfType<ItemMoveManager>();
    if (options.solve) {
        try {
            // The solver works on a model of the board, not on the scene. Its moves are turned
            // into flick texts and parsed back, so they are started, waited for and reported
            // exactly like those from --flick.
            const BoardModel model = BuildBoardModel(level);
            const model::Solution solution = model::Solve(model.layout, model.board);
            for (const std::string& text : FlickTexts(model.layout, model.board, solution.moves))
                flicks.push_back(*ParseFlick(text));
        } catch (const ContentError& e) {
            fmt::print(stderr, "glissade: --solve: {}\n", e.what());
            return 1;
        }
    }
    // Plays the flicks one at a time, since each is aimed at a square as it stands after the turn
    // before. A flick that cannot start ends the run with its position counted from 1.
    for (std::size_t i = 0; i < flicks.size(); ++i) {
        if (const auto fault = StartFlick(engine.CurrentScene(), level, flicks[i])) {
            fmt::print(stderr, "glissade: flick {} ({}): {}\n", i + 1, flicks[i].text, *fault);
            return 1;
        }
        // The last flick is not waited for: its turn is still running when the loop ends, so
        // --frames can pick a moment in the middle of the move.
        if (i + 1 == flicks.size())
            break;
        // A turn that has not ended after half a minute of game time never will.
        for (int frame = 0; frame < 30 * 60 && moves && moves->Busy(); ++frame)
            frontEnd.RunFrame();
    }
    if (options.hint) {
        // The last turn ends, the hint is asked for as the button would, and its search is
        // waited for: the picture shows the answer.
        for (int frame = 0; frame < 30 * 60 && moves && moves->Busy(); ++frame)
            frontEnd.RunFrame();
        // A scene without LevelHints is pictured with no hint. Where there is one, the request
        // must come before FinishSearches, or there would be no search to wait for.
        if (auto* hints = engine.CurrentScene().FindObjectOfType<LevelHints>()) {
            hints->RequestHint();
            hints->FinishSearches();
        }
    }
    if (options.leave) {
        if (auto* controller = engine.CurrentScene().FindObjectOfType<SceneManager>())
            controller->LevelCompleted(false);
    }
    for (const std::string& tap : options.taps) {
        int x = 0;
        int y = 0;
        char comma = 0;
        std::istringstream read(tap);
        // The end of the text must be reached, so "12,40px" is refused, as is a pixel outside the
        // picture: at 1280x720 the last one is 1279,719. Each tap is checked just before it is
        // played, after the flicks.
        if (!(read >> x >> comma >> y) || comma != ',' || !read.eof() || x < 0 || y < 0 ||
            x >= width || y >= height) {
            fmt::print(stderr, "glissade: --tap {}: give X,Y, a pixel of the picture\n",
                       engine::Printable(tap));
            return 2;
        }
        // A frame runs between press and release so that the game sees the button down. With the
        // 20 frames that follow, a tap takes 21 frames, enough for a panel to begin opening before
        // the next.
        frontEnd.PressMouse(x, y, true);
        frontEnd.RunFrame();
        frontEnd.PressMouse(x, y, false);
        for (int frame = 0; frame < 20; ++frame)
            frontEnd.RunFrame();
    }
    // These frames come on top of those used by taps: two taps and the default 30 put the picture
    // 72 frames after the last flick started, if no hint was waited for.
    for (int i = 0; i < options.frames; ++i)
        frontEnd.RunFrame();
    platform::SdlFrontEnd::SavePng(frontEnd.Capture(), options.out);
    // Only the path goes to standard output, while errors go to standard error, so a script can
    // read the result directly.
    fmt::print("{}\n", options.out.string());
    return 0;
}

namespace {

// CLI11 takes an empty string from a validator as acceptance and any other text as the error to
// show. The empty description keeps the check from adding words to the help.
CLI::Validator PngFile() {
    return CLI::Validator(
        [](std::string& text) { return IsPngFile(text) ? std::string() : std::string(kOnlyPng); },
        "");
}

}  // namespace

// Binds the options to a heap object, because CLI11 keeps references to its fields and writes them
// when the command line is parsed, after this function has returned.
Command AddScreenshotCommand(const CommandLine& line) {
    auto options = std::make_shared<ScreenshotOptions>();
    CLI::App* command =
        line.app.add_subcommand("screenshot", "Render a level into a PNG file, with no display");
    command
        ->add_option(
            "LEVEL", options->scene,
            "A level's name or file, alone or as level:NAME;\na level code as code:CODE; "
            "a screen's name;\neditor:LEVEL, a level in the editor;\n"
            "daily:YYYY-MM-DD, the daily puzzle;\nor endless, an endless run's first level")
        ->type_name("")
        ->required();
    command->add_option("--out", options->out, "The PNG file to write")
        ->type_name("FILE.png")
        ->required()
        ->check(PngFile());
    command
        ->add_option("--size", options->size, "Picture size; sides 16 to 8192 (default 1280x720)")
        ->type_name("WIDTHxHEIGHT")
        ->check(Size());
    command->add_flag("--leave", options->leave,
                      "Leave the level after the flicks (shows the way out)");
    command->add_flag("--hint", options->hint, "Ask for a hint after the flicks and show it");
    command->add_flag("--solve", options->solve,
                      "Play a shortest solution after the flicks\n(the level's completion)");
    command
        ->add_option("--flick", options->flicks,
                     "A move to play first, as in simulate (repeatable)")
        ->type_name("X,Y,DX,DY");
    command
        ->add_option(
            "--tap", options->taps,
            "A tap of the mouse at a pixel, X,Y from the top\nleft, after the flicks (repeatable)")
        ->type_name("X,Y");
    command
        ->add_option("--frames", options->frames,
                     "Frames to run after the last flick starts,\n1 to 100000 (default 30)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000));
    command
        ->add_option("--dpi", options->dpi,
                     "The screen's density the game is told, dots an inch,\n"
                     "20 to 2000 (a phone's is about 400; default: the\n"
                     "display's)")
        ->type_name("N")
        ->check(WholeNumber(20, 2000));
    // The bound of 999 is only a first check made without assets; RunScreenshot compares the
    // number with the schemes really loaded.
    command
        ->add_option("--scheme", options->scheme,
                     "Draw the level in this colour scheme instead of\nits own, from 0 (in the "
                     "order of schemes.toml)")
        ->type_name("N")
        ->check(WholeNumber(0, 999));
    command->footer(
        "Draws through SDL's offscreen driver, so it needs no display. The picture is\n"
        "taken N frames after the last flick starts.");
    // The shared pointer captured here keeps the parsed options alive until the command runs. The
    // common options are captured by reference, so the object behind `line.common` must outlive
    // the returned command.
    return {command, [&common = line.common, options] { return RunScreenshot(common, *options); }};
}

}  // namespace glissade
