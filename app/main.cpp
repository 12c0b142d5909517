#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <exception>

#include "Version.h"
#include "app/Options.h"
#include "app/PlayCommand.h"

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
    playCommand->add_option("--frames", play.frames, "Frames to run before quitting")
        ->check(CLI::PositiveNumber);

    app.footer(
        "Without a command, 'play' runs. Until the window front-end exists, 'play' runs the "
        "start scene headless.");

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
        return RunPlay(common, play);
    } catch (const std::exception& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return 1;
    }
}
