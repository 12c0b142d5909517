#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/sequence/Coroutine.h"

namespace engine {

class SequenceRunner;
struct SequenceState;

// Work that spans frames, written as a C++20 coroutine:
//
//     Sequence Pulse() {
//         for (int i = 0; i < 30; ++i) { Step(i); co_await NextFrame(); }
//         co_await Seconds(0.5);
//         co_await OtherSequence();   // runs it to its end
//     }
//
// A Sequence does nothing until it is started (Component::StartSequence) or awaited by
// another sequence. Started sequences run at once up to their first wait.
class [[nodiscard]] Sequence {
  public:
    struct promise_type;
    using CoroutineHandle = coro::coroutine_handle<promise_type>;

    // At its end a nested sequence hands back to the one awaiting it, unless it ended
    // while being started (NestedAwaiter), which then goes on by itself. Resuming from
    // here, rather than handing the awaiting one over to be resumed in this one's place,
    // needs no tail calls, which not every target has (WebAssembly without its tail-call
    // extension); a chain of nested sequences ending at once never stacks up either.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(CoroutineHandle h) noexcept {
            coro::coroutine_handle<> continuation = h.promise().continuation;
            if (continuation && !h.promise().starting)
                continuation.resume();  // may destroy this one: nothing of it is used after
        }
        void await_resume() noexcept {}
    };

    struct promise_type {
        SequenceState* state = nullptr;
        coro::coroutine_handle<> continuation;
        std::exception_ptr exception;
        bool starting = false;  // being run by the awaiter that started it

        Sequence get_return_object() { return Sequence(CoroutineHandle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Release(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    CoroutineHandle Coroutine() const { return handle_; }

    // Awaiting a sequence runs it inside the awaiting one, to its end.
    struct NestedAwaiter {
        CoroutineHandle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        // Runs the child up to its first wait; the parent waits only when the child did.
        bool await_suspend(CoroutineHandle parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            child.promise().starting = true;
            child.resume();
            child.promise().starting = false;
            return !child.done();
        }
        void await_resume() const {
            if (child && child.promise().exception) {
                std::rethrow_exception(child.promise().exception);
            }
        }
    };
    NestedAwaiter operator co_await() & noexcept { return {handle_}; }
    NestedAwaiter operator co_await() && noexcept { return {handle_}; }

  private:
    explicit Sequence(CoroutineHandle h) : handle_(h) {}
    void Release() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    CoroutineHandle handle_;
};

enum class WaitKind { EndOfFrame, NextFrame, Seconds, Until };

// What a sequence is waiting for. Produced by the functions below; only awaitable
// inside a Sequence.
struct Wait {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const { return kind == WaitKind::Until && predicate(); }
    void await_suspend(Sequence::CoroutineHandle h);
    void await_resume() const noexcept {}
};

// Resumes in the end-of-frame phase, after drawing.
inline Wait EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
// Resumes after the frame ticks of the next frame.
inline Wait NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
// Resumes in the first frame at least `seconds` of game time later (never the same frame).
inline Wait Seconds(double seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
// Continues at once if `predicate` holds, else polls it once per frame after the frame ticks.
inline Wait Until(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}

// Lets the starter of a sequence stop it early or ask whether it still runs. Reads as
// not running once the sequence has finished, been stopped or lost its owner.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> state) : state_(std::move(state)) {}

    bool Running() const;
    void Stop();

  private:
    std::weak_ptr<SequenceState> state_;
};

// The sequences started by one owner (a component, or the runner itself for ownerless
// ones). Destroying the owner stops them all.
class SequenceOwner {
  public:
    SequenceOwner() = default;
    SequenceOwner(const SequenceOwner&) {}  // running sequences are never copied
    SequenceOwner& operator=(const SequenceOwner&) { return *this; }
    ~SequenceOwner();

    SequenceHandle Start(SequenceRunner& runner, Sequence sequence);
    void StopAll();
    std::size_t Count() const { return states_.size(); }

  private:
    friend class SequenceRunner;
    void Remove(SequenceState* state);
    std::vector<std::shared_ptr<SequenceState>> states_;
};

}  // namespace engine
