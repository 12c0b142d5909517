#include "play/GamePlay.h"

#include <chrono>

#include "content/pictures/PictureFactory.h"
#include "content/screens/MyLevelsScreen.h"
#include "content/sounds/SoundFactory.h"
#include "engine/core/Log.h"
#include "flow/BuildIndex.h"
#include "flow/SceneManager.h"
#include "play/GameScenes.h"
#include "play/LevelLoading.h"
#include "play/LevelPreviews.h"
#include "play/Recording.h"
#include "play/Undo.h"
#include "progress/GameSession.h"
#include "progress/IReportSender.h"

namespace glissade {

std::unique_ptr<GamePlay> GamePlay::Open(const Setup& setup) {
    std::unique_ptr<GamePlay> play(new GamePlay());
    play->session_ = OpenSession(setup.common);
    engine::Engine& engine = play->engine_;
    GameSession& session = *play->session_;
    engine.SetDataFolder(session.DataFolder());
    session.Attach(engine);
    // Without a level, the scenes open on the first level not yet solved.
    std::optional<CommandLevel> loaded;
    if (setup.level) {
        loaded = LoadLevelForCommand(*setup.level);
    } else if (auto assets = LoadAssetsForCommand()) {
        loaded = CommandLevel{std::move(*assets), {}};
    }
    if (!loaded)
        return nullptr;
    // For the whole run: reports still on their way get their grace time when it ends.
    play->reports_ = setup.makeReports(session);
    play->recorder_ = MakeRecorder(session, setup.record, play->reports_);
    loaded->assets.levelRecorder = play->recorder_;
    loaded->assets.session = play->session_;
    loaded->assets.reportSender = play->reports_;
    const std::optional<GameScenes> scenes = RegisterGameScenes(
        engine, loaded->assets, play->session_, setup.level ? &loaded->level : nullptr);
    if (!scenes)
        return nullptr;
    AddGamePictures(engine.Pictures());
    AddGameSounds(engine.Sounds());
    engine.SoundRequests().SetMuted(!session.Settings().SoundOn);

    play->frontEnd_ = std::make_unique<platform::SdlFrontEnd>(engine, setup.window);
    // The level menu and the completion dialog show the levels as pictures: drawn a few a
    // frame from the first frame on, so that the game opens at once.
    play->previews_ =
        std::make_unique<LevelPreviewDrawer>(engine.Pictures(), scenes->assets, scenes->levels);
    play->previewsStart_ = std::chrono::steady_clock::now();
    int start = scenes->startBuildIndex;
    if (setup.sharedCode) {
        if (const std::string fault = RegisterLevelCode(engine, *scenes->assets, *setup.sharedCode);
            fault.empty())
            start = kOwnLevelBuildIndex;
        else
            engine::log::Warning("the level of the link cannot be opened: {}", fault);
    }
    engine.LoadSceneNow(start);
    return play;
}

GamePlay::~GamePlay() {
    Finish();
    // The window goes before the engine it draws.
    frontEnd_.reset();
}

bool GamePlay::Frame() {
    if (finished_)
        return false;
    // The drawer stays: a new choice of colours in Settings has it draw them all again.
    if (previews_ && !previews_->DrawSome(*frontEnd_, kPreviewMsPerFrame) && !previewsLogged_) {
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - previewsStart_;
        engine::log::Info("level previews drawn in the first {:.0f} ms", took.count());
        previewsLogged_ = true;
    }
    if (!frontEnd_->RunFrame())
        return false;
    // Escape is the back key: the screen's back button takes it (the home screen's
    // sends the game to the background); closing the window quits.
    const engine::InputState& input = engine_.Input();
    if (controllerScene_ != engine_.SceneLoads()) {
        controller_ = engine::HandleTo(engine_.CurrentScene().FindObjectOfType<SceneManager>());
        controllerScene_ = engine_.SceneLoads();
    }
    SceneManager* controller = controller_.Get();
    if (controller && input.KeyDown(engine::Key::Restart))
        controller->LevelRestart();
    if (controller && controller->Completed() &&
        (input.KeyDown(engine::Key::Next) || input.KeyDown(engine::Key::Submit)))
        controller->GoToNextUnlockedLevel();
    if (input.KeyDown(engine::Key::Undo) || (controller && controller->TakeUndoRequest()))
        UndoLastMove(engine_, *session_, *recorder_);
    return true;
}

void GamePlay::Finish() {
    if (finished_ || !frontEnd_)
        return;
    finished_ = true;
    // The attempt under way when the game quits is kept too, as a restart would keep it.
    if (!recorder_->Recording().moves.empty())
        recorder_->SaveLog();
    const platform::FrameStats stats = frontEnd_->Stats();
    engine::log::Info(
        "{} frames: {:.2f} ms mean, {:.2f} ms at the 95th percentile, {:.2f} ms at most",
        stats.frames, stats.meanMs, stats.p95Ms, stats.maxMs);
}

}  // namespace glissade
