#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "progress/IReportSender.h"
#include "reports/LevelLogSend.h"

namespace glissade {

// The run's report sender, from `settingsFile` (the --reports option) or else
// "reports.toml" in the data folder. Without a usable file sending is off: the log says why
// once, and the sender given drops every report. Never null. A player's game drops the
// oldest report when the queue is full; a headless run waits for room instead.
std::shared_ptr<IReportSender> MakeReportSender(
    const std::filesystem::path& dataFolder,
    const std::optional<std::filesystem::path>& settingsFile,
    WhenQueueFull whenFull = WhenQueueFull::DropOldest);

}  // namespace glissade
