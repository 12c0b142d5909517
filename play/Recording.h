#pragma once

#include <memory>

#include "recording/LevelRecorder.h"

namespace glissade {

class GameSession;
class IReportSender;

// The run's move recorder: stamped by the session's clock, writing into its data folder
// when `active`, mailing through `sender` (may be empty).
std::shared_ptr<LevelRecorder> MakeRecorder(GameSession& session, bool active,
                                            std::shared_ptr<IReportSender> sender = nullptr);

}  // namespace glissade
