#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sequence/Sequence.h"

namespace engine {

struct SequenceState : std::enable_shared_from_this<SequenceState> {
    SequenceRunner* runner = nullptr;
    SequenceOwner* owner = nullptr;
    Sequence root;
    coro::coroutine_handle<> resumePoint;
    bool stopped = false;
    bool running = false;
};

// Keeps the waiting sequences and resumes them at the points of the frame that the
// engine calls it from. Sequences resume in the order in which they began to wait.
class SequenceRunner {
  public:
    SequenceRunner() = default;
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner();

    // Runs the sequence at once up to its first wait; `owner` keeps it alive.
    SequenceHandle Start(SequenceOwner& owner, Sequence sequence);
    // For sequences that belong to nothing in a scene (tools, tests).
    SequenceHandle Start(Sequence sequence) { return Start(ownerless_, std::move(sequence)); }

    // Frame phases. `frame` is the number of the frame being run, `now` its game time;
    // BeginFrame comes first, so that waits begun during the frame know when they began.
    void BeginFrame(std::uint64_t frame, double now);
    void ResumeFrameWaiters();
    void ResumeEndOfFrame();

    std::size_t WaitingCount() const { return frameWaiters_.size() + endOfFrameWaiters_.size(); }
    void StopAll();

  private:
    friend struct Wait;
    friend class SequenceOwner;
    friend class SequenceHandle;

    struct Waiter {
        std::weak_ptr<SequenceState> state;
        WaitKind kind;
        double until = 0;
        std::function<bool()> predicate;
        std::uint64_t frame = 0;
    };

    void Add(SequenceState& state, Wait& wait);
    void Resume(const std::shared_ptr<SequenceState>& state);
    void Finish(const std::shared_ptr<SequenceState>& state);
    void Stop(const std::shared_ptr<SequenceState>& state);

    std::vector<Waiter> frameWaiters_;
    std::vector<Waiter> endOfFrameWaiters_;
    // Sequences stopped while they were running; released once they have suspended.
    std::vector<std::shared_ptr<SequenceState>> stoppedWhileRunning_;
    SequenceOwner ownerless_;
    std::uint64_t frame_ = 0;
    double now_ = 0;
};

}  // namespace engine
