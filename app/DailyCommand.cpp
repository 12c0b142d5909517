/*
 * Makes the puzzle level of a calendar day and prints or writes it, or with --check makes a run of
 * days and measures them. Both ways first load the assets, because the number of colour schemes
 * goes into making a board. The single day is made in one call, while the check drives the board
 * search itself so that it can read its counters. A day that breaks a rule or its time budget does
 * not stop the check; it is counted and turns the exit code into 1 at the end.
 */
#include "app/DailyCommand.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/CommandValidators.h"
#include "content/DailyPuzzle.h"
#include "engine/core/Printable.h"
#include "engine/io/Files.h"
#include "play/LevelLoading.h"

namespace glissade {

namespace {

// Empty text means today in UTC. A date that cannot be read is reported here under the option's
// name, so callers only need to return the usage code.
std::optional<engine::CalendarDay> DayOption(const std::string& text, const char* option) {
    if (text.empty())
        return engine::CalendarDay::UtcOf(std::chrono::system_clock::now());
    const std::optional<engine::CalendarDay> day = engine::CalendarDay::Parse(text);
    if (!day) {
        fmt::print(stderr, "glissade: {} takes a date as YYYY-MM-DD from 1970 on, not '{}'\n",
                   option, engine::Printable(text));
    }
    return day;
}

// Takes a steady clock, since a change of the system's time would distort a measurement made with
// the wall clock.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Joins the names with commas and no spaces, so that two gadgets read "a,b"; an empty list reads
// "plain".
std::string GadgetList(const std::vector<PuzzleGadget>& gadgets) {
    std::string list;
    for (const PuzzleGadget g : gadgets)
        list += (list.empty() ? "" : ",") + std::string(NameOf(g));
    return list.empty() ? "plain" : list;
}

int RunCheck(const DailyOptions& options, int schemeCount) {
    const std::optional<engine::CalendarDay> from = DayOption(options.from, "--from");
    if (!from)
        return kUsageError;
    std::vector<double> times;
    QualityTally tally;
    long long candidates = 0;
    long long unbuilt = 0;
    long long unsolvable = 0;
    long long tooBig = 0;
    int failed = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < options.days; ++i) {
        const engine::CalendarDay day = *from + i;
        // The measured time covers building the search, finishing it and turning it into a level.
        // Checking the level against the rules comes after the clock is read and does not count
        // towards the budget.
        const auto start = std::chrono::steady_clock::now();
        BoardSearch search(DailyRequest(day, schemeCount));
        search.Finish(options.helpers);
        const std::optional<DailyLevel> level = DailyLevelFrom(search, day);
        const double ms = MillisecondsSince(start);
        times.push_back(ms);
        // The counters are added up whether or not a level came out, so the shares printed at the
        // end cover failed days too.
        tally.Add(search.Tally());
        candidates += search.Tried();
        unbuilt += search.Unbuilt();
        unsolvable += search.Unsolvable();
        tooBig += search.TooBig();
        std::vector<std::string> problems;
        if (!level)
            problems.push_back(
                fmt::format("no board kept the rules in {} candidates", search.Tried()));
        else
            problems = DailyLevelProblems(*level, schemeCount);
        // Only a time above the budget counts: with 200 ms allowed, exactly 200 passes. A slow day
        // can have other problems as well, and all are listed.
        if (ms > options.budgetMilliseconds)
            problems.push_back(
                fmt::format("took {:.0f} ms, over its {} ms", ms, options.budgetMilliseconds));
        fmt::print("{} {}  {:<22} par {:>2}  {:>5} candidates  {:>6.1f} ms{}\n", day.Text(),
                   day.ShortText().substr(0, 3), GadgetList(DailyGadgets(day)),
                   level ? level->par : 0, search.Tried(), ms, problems.empty() ? "" : "  FAIL");
        for (const std::string& problem : problems)
            fmt::print("    {}\n", problem);
        // Counts days, not problems, so a day with three problems adds one.
        if (!problems.empty())
            ++failed;
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // Picks the nearest entry of the sorted times. With 7 days, 0.5 gives 0.5 * 6 + 0.5 = 3.5, cut
    // to index 3, the middle one; 0.95 gives 6.2, cut to index 6, the slowest. The test for no
    // entries must come first, because the size less one would wrap round.
    const auto at = [&](double share) {
        if (sorted.empty())
            return 0.0;
        const auto index =
            static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(index, sorted.size() - 1)];
    };
    // The total also includes checking and printing, so it can be more than the sum of the days'
    // times.
    fmt::print(
        "\n{} days in {:.1f} s: median {:.1f} ms, 95th percentile {:.1f} ms, slowest {:.1f} ms\n",
        options.days, MillisecondsSince(started) / 1000, at(0.5), at(0.95),
        sorted.empty() ? 0.0 : sorted.back());
    // A percentage of all candidates of all days: 25 of 200 gives 12.5. No candidates gives 0
    // instead of a division by zero.
    const auto share = [&](long long n) {
        return candidates == 0 ? 0.0
                               : 100.0 * static_cast<double>(n) / static_cast<double>(candidates);
    };
    fmt::print("{} candidate boards:\n", candidates);
    fmt::print("  {:>6.2f}%  not made (no room, or vortices that loop)\n", share(unbuilt));
    fmt::print("  {:>6.2f}%  no solution\n", share(unsolvable));
    fmt::print("  {:>6.2f}%  too many positions to search\n", share(tooBig));
    // The tally keeps one count for each rule, with the rule's own value as the index.
    for (const QualityRule rule : kQualityRules) {
        fmt::print("  {:>6.2f}%  turned away by: {}\n",
                   share(tally.rejected[static_cast<std::size_t>(rule)]), NameOf(rule));
    }
    fmt::print("  {:>6.2f}%  kept\n", share(tally.kept));
    if (failed > 0) {
        fmt::print(stderr, "glissade: {} of {} days failed\n", failed, options.days);
        return 1;
    }
    return 0;
}

}  // namespace

int RunDaily(const CommonOptions&, const DailyOptions& options) {
    std::optional<GameAssets> assets = LoadAssetsForCommand();
    if (!assets)
        return 1;
    const int schemeCount = static_cast<int>(assets->colorSchemeManager->colorSchemes.size());
    // The check branches off before --date and --out are read, so neither has an effect on it.
    if (options.check)
        return RunCheck(options, schemeCount);
    const std::optional<engine::CalendarDay> day = DayOption(options.date, "--date");
    if (!day)
        return kUsageError;
    const auto start = std::chrono::steady_clock::now();
    const std::optional<DailyLevel> level = MakeDailyLevel(*day, schemeCount, options.helpers);
    const double ms = MillisecondsSince(start);
    // The date was valid and only the work failed, so this ends with 1 and not with the usage
    // code.
    if (!level) {
        fmt::print(stderr, "glissade: no board of {} kept every rule\n", day->Text());
        return 1;
    }
    const std::string summary =
        fmt::format("{}: par {}, made in {:.0f} ms", DailyLevelName(*day), level->par, ms);
    // With no file given, standard output carries the level alone and the summary goes to stderr,
    // so redirecting the output gives a usable level file. Once a file takes the level, the
    // summary can go to standard output.
    if (options.out.empty()) {
        fmt::print("{}", level->text);
        fmt::print(stderr, "{}\n", summary);
        return 0;
    }
    try {
        engine::WriteFileAtomic(options.out, level->text);
    } catch (const std::exception& e) {
        fmt::print(stderr, "glissade: cannot write {}: {}\n",
                   engine::Printable(options.out.string()), e.what());
        return 1;
    }
    fmt::print("{} -> {}\n", summary, engine::Printable(options.out.string()));
    return 0;
}

Command AddDailyCommand(const CommandLine& line) {
    auto options = std::make_shared<DailyOptions>();
    CLI::App* command = line.app.add_subcommand("daily", "The puzzle of the day, as a level file");
    command->add_option("--date", options->date, "The day, YYYY-MM-DD (default today, UTC)")
        ->type_name("DATE");
    command->add_option("--out", options->out, "Write the level here (default: standard output)")
        ->type_name("FILE.toml");
    command->add_flag("--check", options->check,
                      "Make --days days from --from and report every day\nthat breaks a rule "
                      "or takes longer than --budget");
    command->add_option("--from", options->from, "The first day --check makes (default today)")
        ->type_name("DATE");
    command->add_option("--days", options->days, "Days --check makes (default 7)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000));
    command
        ->add_option("--budget", options->budgetMilliseconds,
                     "Milliseconds a day may take under --check (default 200)")
        ->type_name("MS")
        ->check(WholeNumber(1, 1000000));
    // With 0 the main thread searches alone.
    command
        ->add_option("--threads", options->helpers,
                     "Threads that help the search, besides the main one\n(default: the "
                     "cores but one, at most 3); the board is\nthe same with any number")
        ->type_name("N")
        ->check(WholeNumber(0, 64));
    command->footer(
        "The day's board is the same for everyone: made from the date alone. The week\n"
        "sets its par (4 to 6 on Mondays, up to 10 to 14 on Sundays) and a rotation\n"
        "over the gadgets its kind.");
    return {command, [&common = line.common, options] { return RunDaily(common, *options); }};
}

}  // namespace glissade
