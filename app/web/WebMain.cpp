// The game in a browser page: the same game as the desktop window's, on a canvas that
// fills the page, its progress kept in the browser's IndexedDB.

#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/web/BrowserReports.h"
#include "app/web/DailyState.h"
#include "app/web/PageState.h"
#include "engine/core/Log.h"
#include "platform/web/WebMainLoop.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebStorage.h"
#include "play/GamePlay.h"
#include "progress/GameSession.h"

#ifndef GLISSADE_WEB_LOG_SERVER
#define GLISSADE_WEB_LOG_SERVER ""
#endif

namespace glissade {

namespace {

// Where the page's file system has the game's content (packed with the page) and keeps
// the player's files: emscripten's home folder, as the desktop's default would be.
constexpr const char* kContentFolder = "/content";
constexpr const char* kDataFolder = "/home/web_user/.local/share/glissade";

// Waits for the stored progress, then plays frame after frame.
class WebGame {
  public:
    WebGame() { platform::web::MountPersistentFolder(kDataFolder); }

    bool Frame() {
        if (!play_) {
            if (!platform::web::PersistentFolderReady())
                return true;  // the page goes on showing that it loads
            Start();
            if (!play_)
                return false;
        }
        const auto start = std::chrono::steady_clock::now();
        const bool more = play_->Frame();
        const std::chrono::duration<double, std::milli> work =
            std::chrono::steady_clock::now() - start;
        platform::web::RecordFrame(work.count());
        return more;
    }

  private:
    void Start() {
        GamePlay::Setup setup;
        setup.common.dataDir = kDataFolder;
        setup.window.title = "Glissade";
        setup.makeReports = [](const GameSession&) {
            return MakeBrowserReports(GLISSADE_WEB_LOG_SERVER);
        };
        // A link to a level: the page's address with "#level=CODE".
        const std::string fragment = platform::web::PageFragment();
        if (fragment.starts_with("level="))
            setup.sharedCode = fragment.substr(6);
        play_ = GamePlay::Open(setup);
        if (!play_) {
            platform::web::ShowFailure(
                "The game could not start: its data has a fault (the console says which).");
            return;
        }
        // The phone's buzz as the player's preferences have it, and the browser's offer to
        // install the page, for the settings screen.
        engine::PlatformServices& platform = play_->GetEngine().Platform();
        platform.reducedMotion = platform::web::PrefersReducedMotion();
        platform.vibrate = [this](int milliseconds) {
            const bool lessMotion = play_->GetEngine().Platform().reducedMotion;
            if (play_->Session().Preferences().VibrationOn(lessMotion))
                platform::web::Vibrate(milliseconds);
        };
        platform.installOffered = [] { return platform::web::InstallOffered(); };
        platform.install = [] { platform::web::OfferInstall(); };
        state_.emplace("state", [this] { return PageState(play_->GetEngine(), play_->Session()); });
        daily_.emplace("daily", [this] { return DailyPageState(play_->GetEngine()); });
        // The page going out of sight may be the last the game sees of it (a phone ends a
        // page in the background without a word): the progress is written first.
        hidden_.emplace("hidden", [this] {
            try {
                play_->Session().SaveGame().Save();
            } catch (const std::exception& e) {
                engine::log::Error("the progress could not be saved: {}", e.what());
            }
            return std::string("{}");
        });
    }

    std::unique_ptr<GamePlay> play_;
    std::optional<platform::web::PageQuery> state_;
    std::optional<platform::web::PageQuery> daily_;
    std::optional<platform::web::PageQuery> hidden_;
};

}  // namespace

}  // namespace glissade

int main() {
    // The content is packed with the page at this path; the desktop's ways of finding it
    // (beside the program, in the build folder) mean nothing here.
    setenv("GLISSADE_CONTENT", glissade::kContentFolder, 1);
    try {
        auto game = std::make_shared<glissade::WebGame>();
        platform::web::RunMainLoop([game] { return game->Frame(); });
    } catch (const std::exception& e) {
        engine::log::Error("{}", e.what());
        platform::web::ShowFailure(e.what());
        return 1;
    }
    return 0;
}
