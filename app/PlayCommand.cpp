#include "app/PlayCommand.h"

#include <fmt/format.h>

#include "app/LevelLoading.h"
#include "app/Recording.h"
#include "app/Reports.h"
#include "content/pictures/PictureFactory.h"
#include "content/sounds/SoundFactory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "progress/GameSession.h"

namespace glissade {

namespace {
// Until the level menu exists the game opens on the first level.
constexpr const char* kFirstLevel = "first-flick";
}  // namespace

int RunPlay(const CommonOptions& common, const PlayOptions& options) {
    int width = 0;
    int height = 0;
    if (!ParseSizeOption(options.size, width, height))
        return 2;
    const auto session = OpenSession(common);
    engine::Engine engine;
    engine.SetDataFolder(session->DataFolder());
    session->Attach(engine);
    std::optional<CommandLevel> loaded = LoadLevelForCommand(options.level.value_or(kFirstLevel));
    if (!loaded)
        return 1;
    // For the whole run: reports still on their way get their grace time when it ends.
    const std::shared_ptr<IReportSender> reports =
        MakeReportSender(session->DataFolder(), common.reports);
    const std::shared_ptr<LevelRecorder> recorder = MakeRecorder(*session, options.record, reports);
    loaded->assets.levelRecorder = recorder;
    const GameAssets& assets = loaded->assets;
    const LevelData& level = loaded->level;
    AddGamePictures(engine.Pictures());
    AddGameSounds(engine.Sounds());
    engine.SoundRequests().SetMuted(!session->Settings().SoundOn);

    platform::WindowOptions window;
    window.width = width;
    window.height = height;
    window.fullscreen = options.fullscreen;
    window.title = fmt::format("Glissade: {}", level.reference.levelTitle);
    platform::SdlFrontEnd frontEnd(engine, window);
    StartLevelScene(engine, assets, level);

    bool quit = false;
    int frames = 0;
    while (!quit && frontEnd.RunFrame()) {
        if (options.frames && ++frames >= *options.frames)
            quit = true;
        const engine::InputState& input = engine.Input();
        if (input.KeyDown(engine::Key::Back))
            quit = true;
        if (input.KeyDown(engine::Key::Restart))
            engine.LoadScene(kFirstLevelBuildIndex);
    }
    // The attempt under way when the game quits is kept too, as a restart would keep it.
    if (!recorder->Recording().moves.empty())
        recorder->SaveLog();
    const platform::FrameStats stats = frontEnd.Stats();
    engine::log::Info(
        "{} frames: {:.2f} ms mean, {:.2f} ms at the 95th percentile, {:.2f} ms at most",
        stats.frames, stats.meanMs, stats.p95Ms, stats.maxMs);
    return 0;
}

}  // namespace glissade
