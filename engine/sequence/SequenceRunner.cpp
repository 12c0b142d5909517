/*
 * Starts coroutine sequences, parks them while they wait and resumes them in the right phase of a
 * frame. Start runs a sequence until it suspends; its Wait then files a Waiter through Add, and a
 * later phase hands the state back to Resume. The owner holds the strong reference while waiters
 * and handles hold weak ones, so dropping a state from its owner is enough to cancel it. Finish
 * and Stop both end a sequence, and the stopped flag keeps leftover waiters from running.
 */
#include "engine/sequence/SequenceRunner.h"

#include <algorithm>

namespace engine {

void Wait::await_suspend(Sequence::CoroutineHandle h) {
    SequenceState* state = h.promise().state;
    state->resumePoint = h;
    state->runner->Add(*state, *this);
}

bool SequenceHandle::Running() const {
    auto state = state_.lock();
    return state && !state->stopped;
}

void SequenceHandle::Stop() {
    if (auto state = state_.lock())
        state->runner->Stop(state);
}

SequenceOwner::~SequenceOwner() {
    StopAll();
}

SequenceHandle SequenceOwner::Start(SequenceRunner& runner, Sequence sequence) {
    return runner.Start(*this, std::move(sequence));
}

void SequenceOwner::StopAll() {
    // The list is moved out and each owner cleared first, so Stop skips Remove and nothing erases
    // from the vector being walked. Suspended sequences are released when this local list goes.
    auto states = std::move(states_);
    states_.clear();
    for (auto& state : states) {
        state->owner = nullptr;
        if (state->runner)
            state->runner->Stop(state);
    }
}

void SequenceOwner::Remove(SequenceState* state) {
    std::erase_if(states_, [state](const auto& s) { return s.get() == state; });
}

SequenceRunner::~SequenceRunner() {
    StopAll();
}

void SequenceRunner::StopAll() {
    ownerless_.StopAll();
    frameWaiters_.clear();
    endOfFrameWaiters_.clear();
}

SequenceHandle SequenceRunner::Start(SequenceOwner& owner, Sequence sequence) {
    if (!sequence.Valid() || sequence.Done())
        return {};
    auto state = std::make_shared<SequenceState>();
    state->runner = this;
    state->owner = &owner;
    state->root = std::move(sequence);
    // Must precede Resume: the first Wait reaches its runner through this pointer. The owner's
    // list is filled beforehand too, so a sequence that ends in its first run can be removed from
    // it.
    state->root.Coroutine().promise().state = state.get();
    state->resumePoint = state->root.Coroutine();
    owner.states_.push_back(state);
    SequenceHandle handle(state);
    Resume(state);
    return handle;
}

void SequenceRunner::Add(SequenceState& state, Wait& wait) {
    Waiter waiter{state.weak_from_this(), wait.kind, now_ + wait.seconds, std::move(wait.predicate),
                  frame_};
    if (wait.kind == WaitKind::EndOfFrame) {
        endOfFrameWaiters_.push_back(std::move(waiter));
    } else {
        frameWaiters_.push_back(std::move(waiter));
    }
}

void SequenceRunner::Resume(const std::shared_ptr<SequenceState>& state) {
    state->running = true;
    state->resumePoint.resume();
    state->running = false;
    // The flag may have been set from inside the resumed code, where Stop could only mark the
    // state.
    if (state->stopped || state->root.Done())
        Finish(state);
}

void SequenceRunner::Finish(const std::shared_ptr<SequenceState>& keepAlive) {
    std::exception_ptr failure;
    // A sequence stopped halfway is not done, so it has no exception to fetch.
    if (keepAlive->root.Done())
        failure = keepAlive->root.Coroutine().promise().exception;
    keepAlive->stopped = true;
    if (keepAlive->owner)
        keepAlive->owner->Remove(keepAlive.get());
    keepAlive->owner = nullptr;
    std::erase(stoppedWhileRunning_, keepAlive);
    // A failing sequence is a programming error; let it reach whoever runs the frame.
    if (failure)
        std::rethrow_exception(failure);
}

void SequenceRunner::Stop(const std::shared_ptr<SequenceState>& state) {
    if (state->stopped)
        return;
    state->stopped = true;
    // Destroying a coroutine that is executing is undefined behaviour, so the list holds a
    // reference until Resume reaches Finish.
    if (state->running) {
        // It is on the call stack: release it once it has suspended.
        stoppedWhileRunning_.push_back(state);
        return;
    }
    if (state->owner)
        state->owner->Remove(state.get());
    state->owner = nullptr;
}

void SequenceRunner::BeginFrame(std::uint64_t frame, double now) {
    frame_ = frame;
    now_ = now;
}

void SequenceRunner::ResumeFrameWaiters() {
    const std::uint64_t frame = frame_;
    const double now = now_;
    std::vector<Waiter> due = std::move(frameWaiters_);
    frameWaiters_.clear();
    std::vector<Waiter> kept;
    for (Waiter& waiter : due) {
        auto state = waiter.state.lock();
        // Checked at each waiter's turn, since a sequence resumed earlier in this pass may have
        // stopped this one.
        if (!state || state->stopped)
            continue;
        bool ready = false;
        // A wait begun in frame 7 is not considered before frame 8, even for zero seconds or a
        // predicate that already holds.
        if (waiter.frame < frame) {
            switch (waiter.kind) {
                case WaitKind::NextFrame:
                    ready = true;
                    break;
                case WaitKind::Seconds:
                    ready = now >= waiter.until;
                    break;
                case WaitKind::Until:
                    ready = waiter.predicate();
                    break;
                case WaitKind::EndOfFrame:
                    break;
            }
        }
        if (ready) {
            Resume(state);
        } else {
            kept.push_back(std::move(waiter));
        }
    }
    // Waits that began during this phase queue up behind the ones still pending.
    kept.insert(kept.end(), std::make_move_iterator(frameWaiters_.begin()),
                std::make_move_iterator(frameWaiters_.end()));
    frameWaiters_ = std::move(kept);
}

void SequenceRunner::ResumeEndOfFrame() {
    // Taking the list first means a sequence that waits for the end of frame again lands in the
    // emptied member and runs on the next call, not in this loop.
    std::vector<Waiter> due = std::move(endOfFrameWaiters_);
    endOfFrameWaiters_.clear();
    for (Waiter& waiter : due) {
        auto state = waiter.state.lock();
        if (state && !state->stopped)
            Resume(state);
    }
}

}  // namespace engine
