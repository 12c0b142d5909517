#pragma once

// The editor's verdict line, kept up with the board as it is edited: the faults at once, and
// the search behind them without ever holding up a frame. On a desktop the search runs on a
// thread of its own; on a page built without threads Update runs a slice of it each frame.
// A newer board drops the search of an older one: only the latest board's verdict is shown.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "content/LevelVerdict.h"

namespace glissade {

struct BoardVerdict {
    std::uint64_t revision = 0;  // of the board it is the verdict of (Submit gives it)
    std::vector<BoardFault> faults;
    // Nothing while the board has errors: it is not searched.
    std::optional<SearchVerdict> search;

    bool HasErrors() const;
    // The line under the board: the search's text, or what stops the search
    // ("2 faults to mend" or the one fault's text).
    std::string Line() const;
};

class LiveVerdict {
  public:
    enum class Mode : std::uint8_t {
        Thread,  // a worker thread searches (where the build can start threads)
        Slices,  // Update searches a slice each call
    };
    // Slices: the search goes on, a few hundred positions at a time, until this much of the
    // frame is spent: a page at 60 frames a second keeps most of its frame for drawing.
    static constexpr double kSliceMilliseconds = 6.0;
    static constexpr std::size_t kSlicePositions = 250;

    explicit LiveVerdict(std::size_t mostPositions = VerdictSearch::kMostPositions);
    LiveVerdict(Mode mode, std::size_t mostPositions);
    ~LiveVerdict();
    LiveVerdict(const LiveVerdict&) = delete;
    LiveVerdict& operator=(const LiveVerdict&) = delete;

    Mode GetMode() const { return mode_; }

    // Checks the board at once and starts its search, dropping any older one. Gives the
    // board's revision.
    std::uint64_t Submit(const LevelData& board);
    // Once a frame: takes up what the worker found, or runs a slice of the search.
    void Update();
    // The verdict of the latest board, as far as it is known.
    const BoardVerdict& Current() const { return current_; }
    bool Searching() const;

    // Waits for the latest board's search to end and takes up its verdict, as Update would:
    // for tests and tools, never for the game's own frames.
    void Finish();

  private:
    struct Job {
        std::uint64_t revision = 0;
        std::unique_ptr<VerdictSearch> search;
    };
    void Serve();

    Mode mode_;
    std::size_t mostPositions_;
    BoardVerdict current_;
    std::uint64_t nextRevision_ = 1;
    std::unique_ptr<VerdictSearch> sliced_;  // Slices: the search under way

    // Thread: what the frame and the worker share.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> job_;                 // handed to the worker, not yet taken
    std::uint64_t wanted_ = 0;               // the revision whose search matters
    std::optional<SearchVerdict> answered_;  // of `wanted_`, once found
    std::uint64_t answeredRevision_ = 0;
    bool closing_ = false;
    std::thread worker_;
};

}  // namespace glissade
