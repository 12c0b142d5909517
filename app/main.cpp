#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <exception>

#include "Version.h"
#include "app/Options.h"
#include "app/PlayCommand.h"
#include "app/ProgressCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/SimulateCommand.h"

int main(int argc, char** argv) {
    using namespace glissade;
    CLI::App app{"Glissade: a sliding-block puzzle game", "glissade"};
    app.set_version_flag("--version", kApplicationVersion);
    app.require_subcommand(0, 1);
    app.fallthrough();

    CommonOptions common;
    app.add_option("--data-dir", common.dataDir,
                   "Folder for save game, settings and recordings "
                   "(default: $XDG_DATA_HOME/glissade or ~/.local/share/glissade)");
    app.add_option("--seed", common.seed, "Seed for the random generator, for repeatable runs");

    PlayOptions play;
    CLI::App* playCommand = app.add_subcommand("play", "Start the game (the default command)");
    playCommand->add_option("--level", play.level, "Open this level straight away");
    playCommand->add_option("--size", play.size, "Window size WIDTHxHEIGHT (default 1280x720)");
    playCommand->add_flag("--fullscreen", play.fullscreen, "Start in full screen (F11 toggles)");
    playCommand->add_option("--frames", play.frames, "Quit after this many frames (for measuring)")
        ->check(CLI::Range(1, 100000000));

    SimulateOptions simulate;
    CLI::App* simulateCommand = app.add_subcommand(
        "simulate",
        "Play flicks on a level headless and print the final state as JSON.\n"
        "Squares are (column, row) of the level file's map: column from the left, row from "
        "the top, both from 0. A flick X,Y,DX,DY starts a move of the block on square (X, Y) "
        "in direction (DX, DY) in the same frame: 1,0 is right, 0,1 is down the map, 1,-1 is "
        "up and right. Each flick waits for the previous turn to end. The output's squares "
        "use the same frame; rotations are degrees counter-clockwise.");
    simulateCommand
        ->add_option("LEVEL", simulate.level, "Level file, or the name of a shipped level")
        ->required();
    simulateCommand->add_option("--flick", simulate.flicks, "X,Y,DX,DY (repeatable)");
    simulateCommand->add_flag("--direct", simulate.direct,
                              "Start each move straight on the block, as the testers do, "
                              "without the player's rules");

    ScreenshotOptions shot;
    CLI::App* screenshotCommand = app.add_subcommand(
        "screenshot", "Render a scene through SDL's offscreen driver into a PNG file");
    screenshotCommand->add_option("SCENE", shot.scene, "The scene: level:NAME (or level:FILE)")
        ->required();
    screenshotCommand->add_option("--out", shot.out, "PNG file to write")->required();
    screenshotCommand->add_option("--size", shot.size, "WIDTHxHEIGHT in pixels (default 1280x720)");
    screenshotCommand->add_option(
        "--flick", shot.flicks,
        "X,Y,DX,DY moves to play first, as simulate takes them (repeatable)");
    screenshotCommand
        ->add_option("--frames", shot.frames,
                     "Frames to run before the picture, after the last flick starts (default 30)")
        ->check(CLI::Range(1, 100000));

    bool resetProgress = false;
    CLI::App* progressCommand =
        app.add_subcommand("progress", "Print the save game's statistics as comma-separated text");
    progressCommand->add_flag("--reset", resetProgress,
                              "Start a new game first (keeps the settings)");

    std::optional<std::string> sound;
    CLI::App* settingsCommand = app.add_subcommand("settings", "Print or change the settings");
    settingsCommand->add_option("--sound", sound, "Turn the sound on or off")
        ->check(CLI::IsMember({"on", "off"}));

    app.footer("Without a command, 'play' runs.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ExtrasError&) {
        fmt::print(stderr, "glissade: unknown command or argument '{}'; see 'glissade --help'\n",
                   app.remaining().empty() ? std::string() : app.remaining().front());
        return 2;
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    try {
        if (*simulateCommand)
            return RunSimulate(common, simulate);
        if (*screenshotCommand)
            return RunScreenshot(common, shot);
        if (*progressCommand)
            return RunProgress(common, resetProgress);
        if (*settingsCommand)
            return RunSettings(common, sound);
        return RunPlay(common, play);
    } catch (const std::exception& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return 1;
    }
}
