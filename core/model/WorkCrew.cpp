/*
 * Keeps helper threads asleep between jobs and wakes them together for each new one. Start stores
 * the job and raises the round number under the mutex, Serve runs it outside the lock, and the
 * last helper to finish releases Wait or the next Start.
 */
#include "core/model/WorkCrew.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace glissade::model {

WorkCrew::WorkCrew(int helpers) {
    threads_.reserve(static_cast<std::size_t>(std::max(helpers, 0)));
    for (int i = 0; i < helpers; ++i) {
        try {
            threads_.emplace_back([this, i] { Serve(i); });
        } catch (const std::system_error&) {
            break;  // no more to be had: the crew works with those it has
        }
    }
}

WorkCrew::~WorkCrew() {
    {
        // A helper that has not yet picked up the current job leaves without running it, since
        // Serve tests closing_ first.
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    started_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void WorkCrew::Start(std::function<void(int)> job) {
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return running_ == 0; });
        job_ = std::move(job);
        failure_ = nullptr;
        // With no helpers this is 0, so the job is never called and Wait returns at once.
        running_ = Helpers();
        ++round_;
    }
    started_.notify_all();
}

void WorkCrew::Wait() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return running_ == 0; });
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WorkCrew::Serve(int helper) {
    std::uint64_t done = 0;
    for (;;) {
        std::function<void(int)>* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            // Comparing rounds makes a helper run each job once: after round 1 its done is 1, and
            // it sleeps until round_ is 2.
            started_.wait(lock, [&] { return closing_ || round_ != done; });
            if (closing_)
                return;
            done = round_;
            job = &job_;
        }
        // The job stays put until every helper has finished it: Start waits for that.
        std::exception_ptr failure;
        try {
            (*job)(helper);
        } catch (...) {
            failure = std::current_exception();  // handed to the caller by Wait
        }
        const std::lock_guard lock(mutex_);
        if (failure && !failure_)
            failure_ = failure;
        if (--running_ == 0)
            finished_.notify_all();
    }
}

}  // namespace glissade::model
