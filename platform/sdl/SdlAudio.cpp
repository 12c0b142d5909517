#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace platform {

namespace {

constexpr int kRate = engine::AudioClip::kDefaultRate;
constexpr int kOutputChannels = 2;
// About 23 ms at 44.1 kHz: short enough that a sound follows what made it, long enough
// not to starve a busy frame.
constexpr int kBufferFrames = 1024;
// Enough for a chime, a few settling blocks and a zap at once.
constexpr int kMixChannels = 16;

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

// A clip in the device's format. SDL_mixer only borrows the samples: they live here, as
// long as the chunk does.
struct Chunk {
    std::vector<Sint16> pcm;
    ChunkPtr chunk;
};

Sint16 ToInt16(float value) {
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    return static_cast<Sint16>(std::lround(clamped * 32767.0f));
}

// Stereo 16-bit frames at `rate`, resampled linearly when the clip's rate differs.
std::vector<Sint16> Convert(const engine::AudioClip& clip, int rate) {
    const std::size_t inFrames = clip.Frames();
    const auto channels = static_cast<std::size_t>(clip.channels);
    const double step = static_cast<double>(clip.sampleRate) / rate;
    const auto outFrames =
        static_cast<std::size_t>(std::floor(static_cast<double>(inFrames) / step));
    std::vector<Sint16> pcm(outFrames * kOutputChannels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto before = std::min(static_cast<std::size_t>(at), inFrames - 1);
        const std::size_t after = std::min(before + 1, inFrames - 1);
        const auto t = static_cast<float>(at - static_cast<double>(before));
        for (std::size_t c = 0; c < kOutputChannels; ++c) {
            const std::size_t source = std::min(c, channels - 1);
            const float a = clip.samples[before * channels + source];
            const float b = clip.samples[after * channels + source];
            pcm[i * kOutputChannels + c] = ToInt16(a + (b - a) * t);
        }
    }
    return pcm;
}

}  // namespace

class SdlAudio::Impl {
  public:
    explicit Impl(const engine::SoundRegistry& sounds) : sounds_(sounds) { OpenDevice(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (!open_)
            return;
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() const { return open_; }
    void Play(engine::SoundQueue& requests);
    int Playing() const { return open_ ? Mix_Playing(-1) : 0; }

  private:
    void OpenDevice();
    void Refresh();
    Mix_Chunk* Find(const std::string& name);

    const engine::SoundRegistry& sounds_;
    bool open_ = false;
    int rate_ = kRate;
    std::map<std::string, Chunk> chunks_;
    std::uint64_t chunksVersion_ = 0;
    std::set<std::string> reportedMissing_;
    bool wasMuted_ = false;
};

void SdlAudio::Impl::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log::Warning("no sound: cannot start SDL's audio ({})", SDL_GetError());
        return;
    }
    // SDL converts to whatever the device wants, so the chunks can stay in one format.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr, 0) != 0) {
        engine::log::Warning("no sound: cannot open an audio device ({})", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0)
        rate_ = frequency;
    Mix_AllocateChannels(kMixChannels);
    open_ = true;
}

// Converts every clip again when the registry has changed since the last time.
void SdlAudio::Impl::Refresh() {
    if (chunksVersion_ == sounds_.Version() && !chunks_.empty())
        return;
    Mix_HaltChannel(-1);
    chunks_.clear();
    for (const auto& [name, clip] : sounds_.All()) {
        if (!clip || !clip->Playable())
            continue;
        Chunk converted{Convert(*clip, rate_), nullptr};
        if (converted.pcm.empty())
            continue;
        converted.chunk.reset(
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(converted.pcm.data()),
                              static_cast<Uint32>(converted.pcm.size() * sizeof(Sint16))));
        if (!converted.chunk) {
            engine::log::Warning("cannot prepare the sound '{}': {}", name, Mix_GetError());
            continue;
        }
        chunks_.emplace(name, std::move(converted));
    }
    chunksVersion_ = sounds_.Version();
}

Mix_Chunk* SdlAudio::Impl::Find(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end())
        return it->second.chunk.get();
    // Once per name: a missing clip asked for every frame would flood the log.
    if (reportedMissing_.insert(name).second)
        engine::log::Warning("no sound named '{}'", name);
    return nullptr;
}

void SdlAudio::Impl::Play(engine::SoundQueue& requests) {
    std::vector<engine::PlayRequest> drained = requests.Drain();
    if (!open_)
        return;
    if (requests.Muted() != wasMuted_) {
        wasMuted_ = requests.Muted();
        if (wasMuted_)
            Mix_HaltChannel(-1);
    }
    if (drained.empty())
        return;
    Refresh();
    std::map<std::string, float> loudest;
    for (const engine::PlayRequest& request : drained) {
        float& volume = loudest[request.clip];
        volume = std::max(volume, request.volume);
    }
    for (const auto& [name, volume] : loudest) {
        Mix_Chunk* chunk = Find(name);
        if (!chunk)
            continue;
        // No free channel means enough is playing already; this one is let go.
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel >= 0)
            Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }
}

SdlAudio::SdlAudio(const engine::SoundRegistry& sounds) : impl_(std::make_unique<Impl>(sounds)) {}

SdlAudio::~SdlAudio() = default;

bool SdlAudio::Open() const {
    return impl_->Open();
}

void SdlAudio::Play(engine::SoundQueue& requests) {
    impl_->Play(requests);
}

int SdlAudio::Playing() const {
    return impl_->Playing();
}

}  // namespace platform
