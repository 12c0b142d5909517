#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "play/LevelPreviews.h"
#include "play/Options.h"

namespace glissade {

class GameSession;
class IReportSender;
class LevelRecorder;
class SceneManager;

// The game as a player has it: the session, the scenes, the window and the keys every
// front-end shares (restart, next level, undo), one frame at a time, so that the desktop's
// loop and a browser's frame callback play the same game.
class GamePlay {
  public:
    struct Setup {
        CommonOptions common;
        // A level to open instead of the home screen (a name or a level file).
        std::optional<std::string> level;
        // A level shared as a link (the page's `#level=CODE`): played first, and offered to
        // be kept among the player's levels when it is left. A code that is no level is
        // logged, and the game opens as it would without.
        std::optional<std::string> sharedCode;
        platform::WindowOptions window;
        // Write each finished attempt to the data folder as a recording.
        bool record = false;
        // The run's report sender, made once the session knows its data folder.
        std::function<std::shared_ptr<IReportSender>(const GameSession&)> makeReports;
    };

    // The game ready for its first frame; nothing when the content has a fault (printed).
    // Throws std::runtime_error when the window cannot be had.
    static std::unique_ptr<GamePlay> Open(const Setup& setup);

    GamePlay(const GamePlay&) = delete;
    GamePlay& operator=(const GamePlay&) = delete;
    ~GamePlay();

    // One frame; false, without running it, once the window has been closed.
    bool Frame();
    // Keeps the attempt under way, as a restart would, and logs the frame times.
    void Finish();

    engine::Engine& GetEngine() { return engine_; }
    GameSession& Session() { return *session_; }

  private:
    GamePlay() = default;

    std::shared_ptr<GameSession> session_;
    engine::Engine engine_;
    std::shared_ptr<IReportSender> reports_;
    std::shared_ptr<LevelRecorder> recorder_;
    std::unique_ptr<platform::SdlFrontEnd> frontEnd_;
    // The level controller of the current scene (none in a menu), found once a scene.
    engine::Handle<SceneManager> controller_;
    std::uint64_t controllerScene_ = 0;  // the engine's SceneLoads() it was found in
    // Level previews still to draw, and time a frame gives them: a few milliseconds of a
    // 60 Hz frame's sixteen, so that the menu keeps moving while they come in.
    static constexpr double kPreviewMsPerFrame = 6;
    std::unique_ptr<LevelPreviewDrawer> previews_;
    std::chrono::steady_clock::time_point previewsStart_;
    bool previewsLogged_ = false;
    bool finished_ = false;
};

}  // namespace glissade
