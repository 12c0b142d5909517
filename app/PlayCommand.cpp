#include "app/PlayCommand.h"

#include <fmt/format.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "platform/headless/HeadlessRunner.h"

namespace glissade {

int RunPlay(const CommonOptions& common, const PlayOptions& options) {
    engine::Engine engine;
    engine.SetDataFolder(ApplyCommonOptions(common));
    if (options.level) {
        fmt::print(stderr, "glissade: no level named '{}' (the game has no levels yet)\n",
                   *options.level);
        return 2;
    }
    platform::HeadlessRunner runner(engine);
    const auto start = std::chrono::steady_clock::now();
    runner.RunFrames(options.frames);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    fmt::print("ran {} frames ({:.2f} s of game time) headless in {:.3f} s\n", runner.FramesRun(),
               engine.GetTime().now, elapsed.count());
    return 0;
}

}  // namespace glissade
