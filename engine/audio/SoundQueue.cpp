/*
 * Keeps a bounded queue of sounds to start, filled by Play and emptied by Drain, beside counts
 * that neither draining nor muting resets.
 */
#include "engine/audio/SoundQueue.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool SoundQueue::Play(std::string clip, float volume) {
    if (muted_ || clip.empty() || !(volume > 0))
        return false;
    // Counted before the move below takes the name out of `clip`; a request pushed out later by
    // newer ones stays counted.
    ++counts_[clip];
    pending_.push_back({std::move(clip), std::min(volume, 1.0f)});
    while (pending_.size() > kMaxPending)
        pending_.pop_front();
    return true;
}

std::vector<PlayRequest> SoundQueue::Drain() {
    std::vector<PlayRequest> drained(std::make_move_iterator(pending_.begin()),
                                     std::make_move_iterator(pending_.end()));
    pending_.clear();
    return drained;
}

void SoundQueue::SetMuted(bool muted) {
    muted_ = muted;
    if (muted_)
        pending_.clear();
}

int SoundQueue::PlayCount(const std::string& clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace engine
