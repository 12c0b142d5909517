#pragma once

// The levels the game makes as it goes: the day's puzzle and the levels of an endless run.
// Each is searched for away from the frame (a thread of its own on the desktop; on a page,
// which has none, a few milliseconds of each frame's Advance), so the home screen and the
// level keep moving meanwhile, and the next level of a run is made while the player plays
// the one before it.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/BoardSearch.h"
#include "content/DailyPuzzle.h"
#include "content/LevelFile.h"
#include "core/model/WorkCrew.h"
#include "engine/core/CalendarDay.h"
#include "progress/EndlessRun.h"

namespace glissade {

class GameSession;

class GeneratedLevels {
  public:
    // How long a page's frame gives the search.
    static constexpr double kSliceMilliseconds = 6;

    // `threads`: whether searches may run on a thread of their own.
    GeneratedLevels(std::shared_ptr<GameSession> session, int schemeCount,
                    bool threads = model::kThreadsCanStart);
    ~GeneratedLevels();
    GeneratedLevels(const GeneratedLevels&) = delete;
    GeneratedLevels& operator=(const GeneratedLevels&) = delete;

    // Takes up finished searches and starts the next; on a page, searches for a slice of
    // the frame. Call once a frame while something is wanted.
    void Advance();
    // Runs every search asked for to its end (for tests and screenshots).
    void FinishAll();

    // ---- The daily puzzle
    // Starts making the day's puzzle unless it is made or being made.
    void WantDaily(engine::CalendarDay day);
    // The day's level once made (and its day); none while it is being made.
    std::shared_ptr<const LevelData> DailyLevel() const { return daily_; }
    std::optional<engine::CalendarDay> DailyDay() const { return dailyDay_; }
    bool DailyFailed() const { return dailyFailed_; }
    // The level file of the day's puzzle once made, and how long making it took: from the
    // asking to the level, and the time spent searching (on a page, the frames' slices).
    const std::string& DailyText() const { return dailyText_; }
    double DailyMilliseconds() const { return dailyMilliseconds_; }
    double DailySearchMilliseconds() const { return dailySearchMilliseconds_; }

    // ---- The endless run
    // Starts making the first level of a run, so that Endless opens at once.
    void WantEndless();
    bool EndlessReady() const { return nextEndless_ != nullptr; }
    // A new run on the level made; false when it is not made yet.
    bool StartEndlessRun();
    // The run under way, and the level of it being played.
    EndlessRun* Run() { return run_ ? &*run_ : nullptr; }
    std::shared_ptr<const LevelData> EndlessLevel() const { return endless_; }
    // The level played was solved: the run goes on, and the next level is made.
    void EndlessSolved();
    // Makes the next level (made already) the one played; false when it is not made yet.
    bool TakeNextEndless();
    // The run is over (left, or restarted too often): the best run is kept.
    void EndEndlessRun();

    // The gadgets the player may meet in a run's level, and the request for its level
    // `index` of the run seeded `seed`.
    static BoardRequest EndlessRequest(std::uint32_t seed, int index,
                                       const std::vector<PuzzleGadget>& unlocked, int schemes);

  private:
    struct Job;
    void StartNextJob();
    void JobDone(Job& job);
    std::shared_ptr<const LevelData> Parse(const std::string& text) const;
    std::vector<PuzzleGadget> Unlocked() const;

    std::shared_ptr<GameSession> session_;
    int schemeCount_;
    bool threads_;

    std::vector<std::unique_ptr<Job>> queue_;  // the first is under way
    std::thread worker_;
    std::atomic<bool> workerDone_{false};
    bool jobStarted_ = false;  // the first job of the queue is on the worker

    std::optional<engine::CalendarDay> dailyDay_;
    std::shared_ptr<const LevelData> daily_;
    bool dailyFailed_ = false;
    std::string dailyText_;
    std::chrono::steady_clock::time_point dailyAsked_;
    double dailyMilliseconds_ = 0;
    double dailySearchMilliseconds_ = 0;

    std::uint32_t runSeed_ = 0;
    std::optional<EndlessRun> run_;
    std::shared_ptr<const LevelData> endless_;
    std::shared_ptr<const LevelData> nextEndless_;
    int nextEndlessIndex_ = -1;
    bool endlessCounted_ = false;  // the level played has been solved in this run  // which level
                                   // of a run nextEndless_ is (or is being made as)
};

}  // namespace glissade
