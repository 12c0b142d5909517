/*
 * Steps the engine by a fixed time per frame, either for a set count or until a condition holds.
 */
#include "platform/headless/HeadlessRunner.h"

namespace platform {

void HeadlessRunner::Frame() {
    engine_.Input().BeginFrame();
    engine_.RunFrame(engine::Time::kHeadlessFrame);
    ++framesRun_;
}

void HeadlessRunner::RunFrames(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i)
        Frame();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, std::uint64_t maxFrames) {
    for (std::uint64_t i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        Frame();
    }
    // Asked once more, since the last allowed frame may have fulfilled it.
    return done();
}

}  // namespace platform
