#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

// Plays sounds for its entity through the engine's sound queue: its own clip at its own
// volume, or any clip once at a share of that volume.
class AudioSource : public ComponentBase<AudioSource> {
  public:
    AudioSource() = default;
    explicit AudioSource(std::string clip, float volume = 1)
        : clip_(std::move(clip)), volume_(volume) {}

    const std::string& Clip() const { return clip_; }
    float Volume() const { return volume_; }

    // Each returns whether the sound was queued: not while the source is disabled or its
    // entity inactive, nor while the engine is muted.
    bool Play();
    bool PlayOneShot(const std::string& clip, float volumeScale = 1);

  private:
    std::string clip_;
    float volume_ = 1;
};

}  // namespace engine
