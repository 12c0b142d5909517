/*
 * Keeps the solved days and the best endless run in memory and writes the whole record out
 * whenever one of them improves. A result that beats nothing returns before the save. Streaks are
 * worked out on demand by walking the day numbers, which the map holds in ascending order. Save
 * writes what Encode gives and Load reads through Decode, so the two must agree on the format; the
 * writable flag found while loading is handed on to each later save.
 */
#include "progress/DailyRecord.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/io/Files.h"
#include "progress/OwnFile.h"

namespace glissade {

namespace {

// Bounds endlessBest as well. Decode checks the limit on a long long, so the later narrowing to
// int keeps the value.
constexpr long long kMostMoves = 1000000;

}  // namespace

DailyRecord::DailyRecord(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<int> DailyRecord::Best(engine::CalendarDay day) const {
    if (const auto it = days_.find(day.number); it != days_.end())
        return it->second;
    return std::nullopt;
}

bool DailyRecord::RecordSolve(engine::CalendarDay day, int moves) {
    const std::optional<int> before = Best(day);
    if (before && *before <= moves)
        return false;
    days_[day.number] = moves;
    Save();
    return true;
}

int DailyRecord::RunEndingAt(int last) const {
    int run = 0;
    // With days 5, 6 and 8 solved, a `last` of 6 counts 6, then 5, and gives 2; a `last` of 7 is
    // not found and gives 0.
    for (auto it = days_.find(last); it != days_.end() && it->first == last - run;) {
        ++run;
        // There is nothing before the first entry, so the iterator must not be stepped back from
        // it.
        if (it == days_.begin())
            break;
        --it;
    }
    return run;
}

int DailyRecord::Streak(engine::CalendarDay today) const {
    if (days_.empty())
        return 0;
    int streak = std::max(RunEndingAt(today.number), RunEndingAt(today.number - 1));
    const int last = days_.rbegin()->first;
    if (last > today.number)
        streak = std::max(streak, RunEndingAt(last));
    return streak;
}

int DailyRecord::LongestStreak() const {
    int longest = 0;
    int run = 0;
    int previous = 0;
    for (const auto& [day, moves] : days_) {
        // A gap starts a new run: days 3, 4 and 6 give runs of 1, 2 and 1, so the longest is 2.
        run = run > 0 && day == previous + 1 ? run + 1 : 1;
        previous = day;
        longest = std::max(longest, run);
    }
    return longest;
}

bool DailyRecord::RecordEndlessRun(int levels) {
    if (levels <= endlessBest_)
        return false;
    endlessBest_ = levels;
    Save();
    return true;
}

std::string DailyRecord::Encode() const {
    nlohmann::ordered_json root;
    root["days"] = nlohmann::ordered_json::object();
    for (const auto& [day, moves] : days_)
        root["days"][engine::CalendarDay{day}.Text()] = moves;
    root["endlessBest"] = endlessBest_;
    return root.dump(2) + "\n";
}

DailyRecord DailyRecord::Decode(const std::string& text, std::filesystem::path file) {
    const nlohmann::json root = nlohmann::json::parse(text);
    if (!root.is_object())
        throw std::runtime_error("the file holds no object");
    DailyRecord record(std::move(file));
    const auto days = root.find("days");
    if (days == root.end() || !days->is_object())
        throw std::runtime_error("the file has no object 'days'");
    for (const auto& [date, moves] : days->items()) {
        const std::optional<engine::CalendarDay> day = engine::CalendarDay::Parse(date);
        if (!day)
            throw std::runtime_error(fmt::format("{} is no date", engine::Printable(date)));
        // The type is tested first, because asking a text value for a number would throw the
        // library's own error instead of this one.
        if (!moves.is_number_integer() || moves.get<long long>() < 0 ||
            moves.get<long long>() > kMostMoves)
            throw std::runtime_error(fmt::format("the best of {} is no count of moves", date));
        record.days_[day->number] = moves.get<int>();
    }
    // Unlike 'days' this entry may be absent; the best then stays 0.
    if (const auto best = root.find("endlessBest"); best != root.end()) {
        if (!best->is_number_integer() || best->get<long long>() < 0 ||
            best->get<long long>() > kMostMoves)
            throw std::runtime_error("'endlessBest' is no count of levels");
        record.endlessBest_ = best->get<int>();
    }
    return record;
}

void DailyRecord::Save() const {
    SaveOwnFile(file_, writable_, Encode());
}

DailyRecord DailyRecord::Load(const std::filesystem::path& file) {
    DailyRecord record(file);
    // The record is replaced only once Decode has returned, so a text that throws halfway leaves
    // the empty record in place.
    const bool writable =
        LoadOwnFile(file, kMaxFileBytes, "the daily puzzles solved", Unreadable::Keep,
                    [&](const std::string& text) { record = Decode(text, file); });
    // Set after loading, because the assignment in the callback replaces the whole record, this
    // flag included.
    record.writable_ = writable;
    return record;
}

}  // namespace glissade
