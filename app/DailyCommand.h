#pragma once

#include <filesystem>
#include <string>

#include "app/Command.h"
#include "content/DailyPuzzle.h"
#include "play/Options.h"

namespace glissade {

struct DailyOptions {
    std::string date;           // YYYY-MM-DD; empty for today (UTC)
    std::filesystem::path out;  // empty: the level goes to standard output
    bool check = false;         // generate a run of days and report every fault
    std::string from;           // the first day checked; empty for today
    int days = 7;
    int budgetMilliseconds = 200;   // a day made in more is reported
    int helpers = SearchHelpers();  // threads besides the main one
};

// Prints (or writes) the day's level, with its par and the time it took; with --check, makes
// `days` days from `from` and reports any that breaks a rule or its time budget. Exits with
// 0, 1 when a day failed or a file cannot be written, 2 for a date that is none.
int RunDaily(const CommonOptions& common, const DailyOptions& options);

Command AddDailyCommand(const CommandLine& line);

}  // namespace glissade
