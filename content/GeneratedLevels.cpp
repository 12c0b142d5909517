/*
 * Keeps one queue of board searches, for the daily puzzle and for endless levels, and turns each
 * finished search into a parsed level. WantDaily, WantEndless, StartEndlessRun and TakeNextEndless
 * add jobs, and Advance drives the front one, through a worker thread or in slices. A finished job
 * leaves the queue before JobDone checks that it still matches the day or run wanted and stores
 * its level. The worker touches its job and workerDone_, while everything else belongs to the
 * calling thread.
 */
#include "content/GeneratedLevels.h"

#include <fmt/format.h>

#include <chrono>

#include "content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/StableRandom.h"
#include "engine/io/Device.h"
#include "flow/BuildIndex.h"
#include "progress/GameSession.h"

namespace glissade {

// Daily jobs use `day` and leave the run fields at 0; endless jobs leave `day` empty. JobDone
// compares these fields with the current ones to recognise a stale result.
struct GeneratedLevels::Job {
    enum Kind { Daily, Endless } kind = Daily;
    engine::CalendarDay day;
    std::uint32_t runSeed = 0;
    int index = 0;
    BoardSearch search;
    double searchMilliseconds = 0;  // slices spent on it (a page's)
};

GeneratedLevels::GeneratedLevels(std::shared_ptr<GameSession> session, int schemeCount,
                                 bool threads)
    : session_(std::move(session)),
      schemeCount_(schemeCount),
      threads_(threads && model::kThreadsCanStart) {}

// The join has to come before the members go: the worker writes to a job the queue owns, and
// destroying a joinable std::thread ends the program.
GeneratedLevels::~GeneratedLevels() {
    // A search under way finishes into nothing: it is never more than a fraction of a second.
    if (worker_.joinable())
        worker_.join();
}

void GeneratedLevels::StartNextJob() {
    // jobStarted_ stays set until Advance has joined the worker, so worker_ is not assigned over a
    // joinable thread.
    if (queue_.empty() || !threads_ || jobStarted_)
        return;
    // Cleared before the thread exists; cleared afterwards, it could wipe out the signal of a
    // search that had already ended.
    workerDone_ = false;
    jobStarted_ = true;
    // The raw pointer stays good while the queue grows, since the vector moves its unique_ptrs and
    // not the jobs. The job must remain in the queue until the worker is joined.
    Job* job = queue_.front().get();
    worker_ = std::thread([this, job] {
        try {
            const auto start = std::chrono::steady_clock::now();
            job->search.Finish(0);
            job->searchMilliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        } catch (const std::exception& e) {
            // An exception leaving the thread's function would end the program, so it is logged
            // here and the job still counts as finished.
            engine::log::Error("a level could not be made: {}", e.what());
        }
        // Set last: once the atomic reads true, the job's results are visible to the thread that
        // reads it.
        workerDone_ = true;
    });
}

void GeneratedLevels::Advance() {
    if (queue_.empty())
        return;
    if (threads_) {
        if (!jobStarted_) {
            StartNextJob();
            return;
        }
        if (!workerDone_)
            return;
        if (worker_.joinable())
            worker_.join();
        jobStarted_ = false;
    } else {
        // A page: candidate by candidate, until the frame's slice is spent.
        const auto start = std::chrono::steady_clock::now();
        Job& job = *queue_.front();
        const auto spent = [&] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                             start)
                .count();
        };
        // At least one candidate is tried per call, and the clock is read only between candidates.
        // If each takes 4 ms, the 6 ms slice ends after the second, at about 8 ms.
        while (!job.search.Step(1)) {
            if (spent() >= kSliceMilliseconds) {
                job.searchMilliseconds += spent();
                return;
            }
        }
        job.searchMilliseconds += spent();
    }
    std::unique_ptr<Job> done = std::move(queue_.front());
    queue_.erase(queue_.begin());
    JobDone(*done);
    StartNextJob();
}

void GeneratedLevels::FinishAll() {
    // Advance does the taking up in both modes. With threads it also starts the next job, which
    // makes the following round's StartNextJob do nothing.
    while (!queue_.empty()) {
        if (threads_) {
            StartNextJob();
            if (worker_.joinable())
                worker_.join();
        } else {
            queue_.front()->search.Finish(0);
        }
        Advance();
    }
}

// Gives null when the text is refused with a ContentError. JobDone then marks the daily puzzle as
// failed, or leaves the endless level unset.
std::shared_ptr<const LevelData> GeneratedLevels::Parse(const std::string& text) const {
    try {
        return std::make_shared<const LevelData>(
            ParseLevel(text, "generated.toml", schemeCount_, LevelUse::Play));
    } catch (const ContentError& e) {
        engine::log::Error("a level made for the player does not load: {}", e.what());
        return nullptr;
    }
}

void GeneratedLevels::JobDone(Job& job) {
    if (job.kind == Job::Daily) {
        if (!dailyDay_ || job.day != *dailyDay_)
            return;  // a day the clock has left
        const std::optional<glissade::DailyLevel> level = DailyLevelFrom(job.search, job.day);
        std::shared_ptr<const LevelData> data = level ? Parse(level->text) : nullptr;
        if (!data) {
            engine::log::Warning("no daily puzzle could be made for {}", job.day.Text());
            dailyFailed_ = true;
            return;
        }
        // Parse hands back a const level, so the build index is set on a copy.
        auto placed = std::make_shared<LevelData>(*data);
        placed->reference.levelSceneBuildIndex = kDailyBuildIndex;
        daily_ = std::move(placed);
        dailyText_ = level->text;
        dailyMilliseconds_ = std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - dailyAsked_)
                                 .count();
        dailySearchMilliseconds_ = job.searchMilliseconds;
        engine::log::Info("the daily puzzle of {} made in {:.0f} ms (searching {:.0f} ms)",
                          job.day.Text(), dailyMilliseconds_, dailySearchMilliseconds_);
        return;
    }
    // Seed and index must both match. Without a session every run has seed 1, and then the index
    // alone tells an old run's later level from the new run's level 0.
    if (job.runSeed != runSeed_ || job.index != nextEndlessIndex_)
        return;  // for a run that has ended
    if (!job.search.Found()) {
        engine::log::Warning("no level {} could be made for the endless run", job.index + 1);
        return;
    }
    LevelHead head;
    head.comments.push_back(
        fmt::format("Level {} of an endless run: par {}.", job.index + 1, job.search.Found()->par));
    // The guid and scheme come from the search's seed, so the same request gives the same ones.
    // The guid takes the first four words and the scheme the fifth: a word of 17 with 5 schemes
    // gives scheme 2. schemeCount_ must not be 0.
    engine::StableRandom words(job.search.Request().seed);
    head.guid = engine::GuidFromWords({words.Next(), words.Next(), words.Next(), words.Next()});
    head.name = fmt::format("endless-{}", job.index + 1);
    head.title = fmt::format("Endless run: level {}", job.index + 1);
    head.scheme = static_cast<int>(words.Next() % static_cast<std::uint32_t>(schemeCount_));
    std::shared_ptr<const LevelData> data = Parse(WithHead(job.search.Found()->text, head));
    if (!data)
        return;
    auto placed = std::make_shared<LevelData>(*data);
    placed->reference.levelSceneBuildIndex = kEndlessBuildIndex;
    nextEndless_ = std::move(placed);
}

void GeneratedLevels::WantDaily(engine::CalendarDay day) {
    // A day whose puzzle failed is not tried again, because dailyDay_ still holds it.
    if (dailyDay_ == day)
        return;
    dailyDay_ = day;
    daily_.reset();
    dailyText_.clear();
    dailyFailed_ = false;
    dailyAsked_ = std::chrono::steady_clock::now();
    auto job = std::make_unique<Job>(
        Job{Job::Daily, day, 0, 0, BoardSearch(DailyRequest(day, schemeCount_))});
    queue_.push_back(std::move(job));
    StartNextJob();
}

// An empty list, as without a session or catalogue, makes EndlessRequest ask for plain boards.
std::vector<PuzzleGadget> GeneratedLevels::Unlocked() const {
    std::vector<PuzzleGadget> unlocked;
    if (!session_ || !session_->HasCatalogue())
        return unlocked;
    for (const GadgetRow& row : kGadgetTable) {
        if (row.pad != kFinalePad && session_->AchievementUnlocked(row.gadget))
            unlocked.push_back(row.gadget);
    }
    return unlocked;
}

BoardRequest GeneratedLevels::EndlessRequest(std::uint32_t seed, int index,
                                             const std::vector<PuzzleGadget>& unlocked,
                                             int schemes) {
    // The index is mixed in from 1, so that level 0 also gets a seed differing from the run's own.
    engine::StableRandom random(seed ^ (0x85EBCA6Bu * static_cast<std::uint32_t>(index + 1)));
    BoardRequest request;
    // Drawn before the gadget, so the search seed does not depend on what is unlocked.
    request.seed = random.Next();
    // A plain board now and then among the player's gadgets, one at a time.
    const int pick = random.Range(0, static_cast<int>(unlocked.size()));
    // 0 means a plain board and k means the k-th gadget: with three unlocked, a pick of 2 takes
    // unlocked[1].
    if (pick > 0)
        request.gadgets = {unlocked[static_cast<std::size_t>(pick - 1)]};
    request.rules.minPar = request.rules.maxPar = EndlessRun::ParOf(index);
    request.schemeCount = schemes;
    return request;
}

void GeneratedLevels::WantEndless() {
    if (nextEndless_ || run_)
        return;
    // Repeated calls while the first level is still being made leave the queue as it is.
    for (const auto& job : queue_) {
        if (job->kind == Job::Endless && job->runSeed == runSeed_ && job->index == 0)
            return;
    }
    runSeed_ = session_ ? static_cast<std::uint32_t>(session_->Random().Generator()()) : 1u;
    nextEndlessIndex_ = 0;
    queue_.push_back(std::make_unique<Job>(
        Job{Job::Endless,
            {},
            runSeed_,
            0,
            BoardSearch(EndlessRequest(runSeed_, 0, Unlocked(), schemeCount_))}));
    StartNextJob();
}

bool GeneratedLevels::StartEndlessRun() {
    // Index 0 marks a run's first level, so a later level left ready cannot open a run.
    if (!nextEndless_ || nextEndlessIndex_ != 0)
        return false;
    run_.emplace();
    endless_ = std::move(nextEndless_);
    nextEndless_.reset();
    endlessCounted_ = false;
    // The next level is made while this one is played.
    nextEndlessIndex_ = 1;
    queue_.push_back(std::make_unique<Job>(
        Job{Job::Endless,
            {},
            runSeed_,
            1,
            BoardSearch(EndlessRequest(runSeed_, 1, Unlocked(), schemeCount_))}));
    StartNextJob();
    return true;
}

void GeneratedLevels::EndlessSolved() {
    if (!run_ || endlessCounted_)
        return;  // a level played again after its solve counts once
    // Set before the save, so a failed save neither undoes the solve nor lets it count twice.
    endlessCounted_ = true;
    run_->Solved();
    if (session_) {
        try {
            session_->Daily().RecordEndlessRun(run_->LevelsSolved());
        } catch (const std::exception& e) {
            engine::log::Error("the best endless run could not be saved: {}", e.what());
        }
    }
}

bool GeneratedLevels::TakeNextEndless() {
    // The level ready must be the one the run has reached: after the start, level 1 is taken once
    // Level() is 1.
    if (!run_ || !nextEndless_ || nextEndlessIndex_ != run_->Level())
        return false;
    endless_ = std::move(nextEndless_);
    nextEndless_.reset();
    endlessCounted_ = false;
    nextEndlessIndex_ = run_->Level() + 1;
    queue_.push_back(std::make_unique<Job>(
        Job{Job::Endless,
            {},
            runSeed_,
            nextEndlessIndex_,
            BoardSearch(EndlessRequest(runSeed_, nextEndlessIndex_, Unlocked(), schemeCount_))}));
    StartNextJob();
    return true;
}

void GeneratedLevels::EndEndlessRun() {
    if (!run_)
        return;
    run_.reset();
    endless_.reset();
    nextEndless_.reset();
    // Whatever was being made for this run is dropped; the next run's first level is made.
    const Job* running = jobStarted_ && !queue_.empty() ? queue_.front().get() : nullptr;
    // The job on the worker has to stay, since the thread still writes to it; JobDone discards its
    // result later. Without threads nothing runs between calls, so even a half-searched endless
    // job can go.
    std::erase_if(queue_, [&](const std::unique_ptr<Job>& job) {
        return job->kind == Job::Endless && job.get() != running;
    });
    // Comes after run_ and nextEndless_ are cleared, as WantEndless returns at once while either
    // is set.
    WantEndless();
}

}  // namespace glissade
