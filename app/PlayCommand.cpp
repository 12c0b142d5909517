/*
 * Runs the game in a window from the command line's options. The options are gathered into a
 * setup, the game is opened from it, and frames run until the game ends or the frame limit is
 * reached. A bad size gives status 2 before anything opens, and a game that fails to open gives 1.
 */
#include "app/PlayCommand.h"

#include <memory>

#include "app/CommandValidators.h"
#include "app/Reports.h"
#include "play/GamePlay.h"
#include "play/LevelLoading.h"
#include "progress/GameSession.h"

namespace glissade {

int RunPlay(const CommonOptions& common, const PlayOptions& options) {
    GamePlay::Setup setup;
    if (!ParseSizeOption(options.size, setup.window.width, setup.window.height))
        return 2;
    setup.common = common;
    // A code travels in the same field as a level name, marked by its prefix, and takes precedence
    // over the level.
    setup.level =
        options.code ? std::optional(std::string(kCodePrefix) + *options.code) : options.level;
    setup.window.fullscreen = options.fullscreen;
    setup.window.title = "Glissade";
    setup.record = options.record;
    // A callback, because the data folder is known only once there is a session. It refers to
    // common, which must live as long as the callback may be called.
    setup.makeReports = [&common](const GameSession& session) {
        return MakeReportSender(session.DataFolder(), common.reports);
    };
    const std::unique_ptr<GamePlay> play = GamePlay::Open(setup);
    if (!play)
        return 1;
    int frames = 0;
    while (play->Frame()) {
        // Counted after the frame has run, so a limit of 3 runs exactly three frames.
        if (options.frames && ++frames >= *options.frames)
            break;
    }
    play->Finish();
    return 0;
}

Command AddPlayCommand(const CommandLine& line) {
    auto options = std::make_shared<PlayOptions>();
    CLI::App* command =
        line.app.add_subcommand("play", "Play the game in a window (the default command)");
    CLI::Option* level =
        command->add_option("--level", options->level, "Open this level (a name or a level file)")
            ->type_name("LEVEL");
    // Giving both options is refused at parsing, so neither is silently dropped.
    command->add_option("--code", options->code, "Open the level of this level code")
        ->type_name("CODE")
        ->excludes(level);
    command->add_option("--size", options->size, "Window size; sides 16 to 8192 (default 1280x720)")
        ->type_name("WIDTHxHEIGHT")
        ->check(Size());
    command->add_flag("--record", options->record, "Save each attempt's moves in the data folder");
    command->add_flag("--fullscreen", options->fullscreen, "Start in full screen (F11 toggles)");
    command
        ->add_option("--frames", options->frames,
                     "Quit after N frames (1 to 100000000), logging\nthe frame times")
        ->type_name("N")
        ->check(WholeNumber(1, 100000000));
    command->footer(
        "Drag a block to flick it. R restarts the level, F11 toggles full screen,\n"
        "Escape quits. Without a display, run it under xvfb-run.");
    return {command, [&common = line.common, options] { return RunPlay(common, *options); }};
}

}  // namespace glissade
