#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace engine {

// One sound to start: a clip by name at a volume from 0 to 1.
struct PlayRequest {
    std::string clip;
    float volume = 1;
};

// The sounds asked for since the platform last took them. The game only asks; a window
// front-end drains the queue after each frame and plays what it finds, and a headless run
// never drains it, so only the newest requests are kept. Every accepted request is counted
// by clip, which is how tests hear what played. While muted, requests are dropped.
class SoundQueue {
  public:
    // More than this many sounds started in one frame would be noise, not information.
    static constexpr std::size_t kMaxPending = 32;

    // Queues the clip unless muted or silent (a volume of 0 or less, or not a number);
    // volumes above 1 play at 1. Returns whether it was queued.
    bool Play(std::string clip, float volume = 1);

    // The queued requests, oldest first; the queue is empty afterwards.
    std::vector<PlayRequest> Drain();
    std::size_t PendingCount() const { return pending_.size(); }

    // Muting also drops what was queued and not yet played.
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    // How often the clip was queued since the engine started.
    int PlayCount(const std::string& clip) const;
    const std::map<std::string, int>& PlayCounts() const { return counts_; }

  private:
    std::deque<PlayRequest> pending_;
    std::map<std::string, int> counts_;
    bool muted_ = false;
};

}  // namespace engine
