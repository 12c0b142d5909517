/*
 * Passes play requests to the engine's sound queue, scaled by the source's volume: 0.5 at scale
 * 0.5 asks for 0.25.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"

namespace engine {

bool AudioSource::Play() {
    return PlayOneShot(clip_);
}

bool AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
    if (!IsActiveAndEnabled())
        return false;
    return GetEngine().SoundRequests().Play(clip, volume_ * volumeScale);
}

}  // namespace engine
