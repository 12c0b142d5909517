/*
 * Wires a recorder to the session's own clock and data folder, moves the caller's share of the
 * sender into it, and sets its active flag after construction.
 */
#include "play/Recording.h"

#include "progress/GameSession.h"

namespace glissade {

std::shared_ptr<LevelRecorder> MakeRecorder(GameSession& session, bool active,
                                            std::shared_ptr<IReportSender> sender) {
    auto recorder = std::make_shared<LevelRecorder>(session.SharedClock(), session.DataFolder(),
                                                    std::move(sender));
    recorder->Active = active;
    return recorder;
}

}  // namespace glissade
