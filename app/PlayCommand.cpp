#include "app/PlayCommand.h"

#include <fmt/format.h>

#include "app/GameScenes.h"
#include "app/LevelLoading.h"
#include "app/LevelPreviews.h"
#include "app/Recording.h"
#include "app/Reports.h"
#include "app/Undo.h"
#include "content/pictures/PictureFactory.h"
#include "content/sounds/SoundFactory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "flow/SceneManager.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "progress/GameSession.h"

namespace glissade {

int RunPlay(const CommonOptions& common, const PlayOptions& options) {
    int width = 0;
    int height = 0;
    if (!ParseSizeOption(options.size, width, height))
        return 2;
    const auto session = OpenSession(common);
    engine::Engine engine;
    engine.SetDataFolder(session->DataFolder());
    session->Attach(engine);
    // Without --level, the scenes open on the first level not yet solved.
    std::optional<CommandLevel> loaded;
    if (options.level) {
        loaded = LoadLevelForCommand(*options.level);
    } else if (auto assets = LoadAssetsForCommand()) {
        loaded = CommandLevel{std::move(*assets), {}};
    }
    if (!loaded)
        return 1;
    // For the whole run: reports still on their way get their grace time when it ends.
    const std::shared_ptr<IReportSender> reports =
        MakeReportSender(session->DataFolder(), common.reports);
    const std::shared_ptr<LevelRecorder> recorder = MakeRecorder(*session, options.record, reports);
    loaded->assets.levelRecorder = recorder;
    loaded->assets.session = session;
    loaded->assets.reportSender = reports;
    const std::optional<GameScenes> scenes = RegisterGameScenes(
        engine, loaded->assets, session, options.level ? &loaded->level : nullptr);
    if (!scenes)
        return 1;
    AddGamePictures(engine.Pictures());
    AddGameSounds(engine.Sounds());
    engine.SoundRequests().SetMuted(!session->Settings().SoundOn);

    platform::WindowOptions window;
    window.width = width;
    window.height = height;
    window.fullscreen = options.fullscreen;
    window.title = "Glissade";
    platform::SdlFrontEnd frontEnd(engine, window);
    // The completion dialog shows the levels as pictures, drawn once now.
    AddLevelPreviews(frontEnd, engine.Pictures(), *scenes->assets, scenes->levels);
    engine.LoadSceneNow(scenes->startBuildIndex);

    bool quit = false;
    int frames = 0;
    while (!quit && frontEnd.RunFrame()) {
        if (options.frames && ++frames >= *options.frames)
            quit = true;
        // Escape is the back key: the screen's back button takes it (the home screen's
        // sends the game to the background); closing the window quits.
        const engine::InputState& input = engine.Input();
        auto* controller = engine.CurrentScene().FindObjectOfType<SceneManager>();
        if (controller && input.KeyDown(engine::Key::Restart))
            controller->LevelRestart();
        if (controller && controller->Completed() &&
            (input.KeyDown(engine::Key::Next) || input.KeyDown(engine::Key::Submit)))
            controller->GoToNextUnlockedLevel();
        if (input.KeyDown(engine::Key::Undo) || (controller && controller->TakeUndoRequest()))
            UndoLastMove(engine, *session, *recorder);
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
