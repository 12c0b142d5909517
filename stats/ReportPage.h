#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "stats/DifficultyReport.h"

namespace glissade::stats {

// The report as a page of its own: a summary, three charts drawn as inline SVG (players and
// solutions per level, moves against par, where players stop) and the table of every
// level, the levels that stand out marked. Nothing is fetched from elsewhere.
std::string ReportHtml(const DifficultyReport& report);

// The same table as comma-separated values, one line a level in play order.
std::string ReportCsv(const DifficultyReport& report);

// Writes report.html and report.csv into `folder` (made when missing), each replacing the
// last atomically. Throws std::runtime_error, and refuses to replace what is not a regular
// file.
void WriteReport(const DifficultyReport& report, const std::filesystem::path& folder);

}  // namespace glissade::stats
