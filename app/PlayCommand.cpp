/*
 * Runs the game in a window from the command's options, returning 2 for a bad size and 1 when the
 * game cannot be opened. Finish is called however the frame loop ends.
 */
#include "app/PlayCommand.h"

#include "app/GamePlay.h"
#include "app/Reports.h"
#include "progress/GameSession.h"

namespace glissade {

int RunPlay(const CommonOptions& common, const PlayOptions& options) {
    GamePlay::Setup setup;
    if (!ParseSizeOption(options.size, setup.window.width, setup.window.height))
        return 2;
    setup.common = common;
    setup.level = options.level;
    setup.window.fullscreen = options.fullscreen;
    setup.window.title = "Glissade";
    setup.record = options.record;
    setup.makeReports = [&common](const GameSession& session) {
        return MakeReportSender(session.DataFolder(), common.reports);
    };
    const std::unique_ptr<GamePlay> play = GamePlay::Open(setup);
    if (!play)
        return 1;
    int frames = 0;
    while (play->Frame()) {
        // Counted after the frame has run, so a limit of 3 gives three frames and a limit of 0
        // still gives one.
        if (options.frames && ++frames >= *options.frames)
            break;
    }
    play->Finish();
    return 0;
}

}  // namespace glissade
