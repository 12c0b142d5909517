#pragma once

#include <memory>

#include "engine/audio/SoundQueue.h"
#include "engine/audio/SoundRegistry.h"

namespace platform {

// Plays the engine's sound requests through SDL_mixer, several at once. Without an audio
// device (none present, or SDL_AUDIODRIVER names one that cannot open) it says so in one
// log line and the game goes on silent.
class SdlAudio {
  public:
    // The registry must outlive this; clips added to it later are picked up when played.
    explicit SdlAudio(const engine::SoundRegistry& sounds);
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio();

    // Whether a device is open and sounds are heard.
    bool Open() const;

    // Takes every request from the queue and starts its clip; a clip asked for several
    // times in one call starts once, as the copies would only play louder. Muting the
    // queue also stops what is playing.
    void Play(engine::SoundQueue& requests);

    // How many sounds are playing now.
    int Playing() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
