#pragma once

// A few threads kept for a search that hands them one job after another: starting threads
// for every run of a long search costs more than the runs are worth.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace glissade::model {

// Whether this build can start threads at all: a browser page built without them cannot,
// and trying there costs a failed call and an exception each time.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsCanStart = false;
#else
inline constexpr bool kThreadsCanStart = true;
#endif

class WorkCrew {
  public:
    // Starts up to `helpers` threads; fewer where the system gives fewer (none on a page
    // built without threads).
    explicit WorkCrew(int helpers);
    ~WorkCrew();
    WorkCrew(const WorkCrew&) = delete;
    WorkCrew& operator=(const WorkCrew&) = delete;

    int Helpers() const { return static_cast<int>(threads_.size()); }

    // Hands `job` to every helper, each calling it with its own number from 0, and returns at
    // once; the caller may work meanwhile, then waits with Wait, which passes on the first
    // exception a helper's job threw. A job started before the last was waited for waits
    // for it first.
    void Start(std::function<void(int helper)> job);
    void Wait();

  private:
    void Serve(int helper);

    std::mutex mutex_;
    std::condition_variable started_;
    std::condition_variable finished_;
    std::function<void(int)> job_;
    std::uint64_t round_ = 0;  // jobs handed out so far
    int running_ = 0;          // helpers still at the current job
    bool closing_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

}  // namespace glissade::model
