#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// The clips sounds name, made once at start-up.
class SoundRegistry {
  public:
    // Under the clip's own name; a clip of the same name is replaced.
    void Add(std::shared_ptr<const AudioClip> clip) {
        if (!clip)
            return;
        std::string name = clip->name;
        clips_[std::move(name)] = std::move(clip);
        ++version_;
    }
    const AudioClip* Find(const std::string& name) const {
        auto it = clips_.find(name);
        return it == clips_.end() ? nullptr : it->second.get();
    }
    const std::map<std::string, std::shared_ptr<const AudioClip>>& All() const { return clips_; }
    // Changes whenever a clip is added, so that a player can tell its copies are stale.
    std::uint64_t Version() const { return version_; }

  private:
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
