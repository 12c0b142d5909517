/*
 * Turns each submitted board into a verdict: faults on the spot, then a par search whose result
 * arrives later. Submit numbers the board and, if it has no errors, hands its search either to the
 * worker running Serve or to sliced_, which Update steps. In thread mode the two sides meet only
 * in the fields guarded by mutex_; current_ belongs to the calling thread, so a result shows only
 * once Update or Finish has moved it there. The revision number ties a result to its board.
 */
#include "content/LiveVerdict.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "content/ContentError.h"
#include "core/model/WorkCrew.h"

namespace glissade {

namespace {

// Positions the worker expands between looks at whether its board is still wanted.
constexpr std::size_t kWorkerSlice = 4096;

}  // namespace

bool BoardVerdict::HasErrors() const {
    return std::any_of(faults.begin(), faults.end(),
                       [](const BoardFault& f) { return f.IsError(); });
}

std::string BoardVerdict::Line() const {
    if (search)
        return search->Text();
    const auto errors = static_cast<std::size_t>(std::count_if(
        faults.begin(), faults.end(), [](const BoardFault& f) { return f.IsError(); }));
    // One error among two warnings gives that error's own text, its first letter raised; three
    // errors give "3 faults to mend". Warnings alone never fill the line.
    for (const BoardFault& fault : faults) {
        if (errors == 1 && fault.IsError()) {
            std::string text = fault.text;
            if (!text.empty())
                text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
            return text;
        }
    }
    return errors == 0 ? std::string() : fmt::format("{} faults to mend", errors);
}

LiveVerdict::LiveVerdict(std::size_t mostPositions)
    : LiveVerdict(model::kThreadsCanStart ? Mode::Thread : Mode::Slices, mostPositions) {}

LiveVerdict::LiveVerdict(Mode mode, std::size_t mostPositions)
    : mode_(mode), mostPositions_(mostPositions) {
    if (mode_ == Mode::Thread)
        worker_ = std::thread([this] { Serve(); });
}

LiveVerdict::~LiveVerdict() {
    if (worker_.joinable()) {
        {
            // Set under the lock, so the worker cannot test closing_ and then miss the notify.
            // Revisions start at 1, so a wanted_ of 0 matches no job.
            std::lock_guard lock(mutex_);
            closing_ = true;
            wanted_ = 0;
        }
        changed_.notify_all();
        worker_.join();
    }
}

std::uint64_t LiveVerdict::Submit(const LevelData& board) {
    const std::uint64_t revision = nextRevision_++;
    current_ = BoardVerdict{};
    current_.revision = revision;
    current_.faults = CheckBoard(board);
    std::unique_ptr<VerdictSearch> search;
    if (!current_.HasErrors()) {
        try {
            search = std::make_unique<VerdictSearch>(BuildBoardModel(board), mostPositions_);
            current_.search = search->Verdict();
        } catch (const ContentError& e) {
            current_.faults.push_back({BoardFault::Severity::Error, std::nullopt, e.what()});
        }
    }
    if (mode_ == Mode::Slices) {
        // A board with errors moves a null pointer in, which still ends the older board's search.
        sliced_ = std::move(search);
        return revision;
    }
    {
        std::lock_guard lock(mutex_);
        // A worker busy with an older board sees the change after its current slice, at most 4096
        // positions later.
        wanted_ = search ? revision : 0;
        answered_.reset();
        job_.reset();
        if (search)
            job_ = Job{revision, std::move(search)};
    }
    changed_.notify_all();
    return revision;
}

void LiveVerdict::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition is tested before sleeping, so a job left while the worker was busy is
        // taken at once.
        changed_.wait(lock, [this] { return closing_ || job_.has_value(); });
        if (closing_)
            return;
        Job job = std::move(*job_);
        // A moved-from optional still holds a value; without the reset the worker would take the
        // emptied job again.
        job_.reset();
        bool dropped = false;
        while (!dropped) {
            lock.unlock();
            bool done = false;
            std::optional<SearchVerdict> failed;
            try {
                done = job.search->Step(kWorkerSlice);
            } catch (const std::exception&) {
                // Out of memory: the board is too big to prove, which is an answer too.
                failed = job.search->Verdict();
                failed->state = SearchVerdict::State::NotProven;
                done = true;
            }
            lock.lock();
            // Read again after each slice, since Submit may have run while the lock was released.
            dropped = closing_ || wanted_ != job.revision;
            if (done && !dropped) {
                answered_ = failed ? *failed : job.search->Verdict();
                answeredRevision_ = job.revision;
                changed_.notify_all();
                break;
            }
        }
        // The search's memory goes with it, outside the lock.
        lock.unlock();
        job.search.reset();
        lock.lock();
        if (closing_)
            return;
    }
}

void LiveVerdict::Update() {
    if (!current_.search || current_.search->state != SearchVerdict::State::Searching)
        return;
    if (mode_ == Mode::Slices) {
        if (sliced_) {
            const auto start = std::chrono::steady_clock::now();
            const auto budget = std::chrono::duration<double, std::milli>(kSliceMilliseconds);
            // The step comes before the clock test, so every call makes progress even when one
            // step outlasts the budget.
            while (!sliced_->Step(kSlicePositions) &&
                   std::chrono::steady_clock::now() - start < budget) {
            }
            current_.search = sliced_->Verdict();
            if (sliced_->Done())
                sliced_.reset();
        }
        return;
    }
    std::lock_guard lock(mutex_);
    if (answered_ && answeredRevision_ == current_.revision) {
        current_.search = std::move(answered_);
        answered_.reset();
    }
}

bool LiveVerdict::Searching() const {
    return current_.search && current_.search->state == SearchVerdict::State::Searching;
}

void LiveVerdict::Finish() {
    if (mode_ == Mode::Slices) {
        while (Searching())
            Update();
        return;
    }
    // Without a search under way no answer is due, and the wait below would not end.
    if (!Searching())
        return;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] {
            return answered_.has_value() && answeredRevision_ == current_.revision;
        });
    }
    // Called after the lock's scope has closed, because Update takes the same non-recursive mutex.
    Update();
}

}  // namespace glissade
