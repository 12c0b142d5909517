#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "content/sounds/SoundFactory.h"
#include "core/GameSounds.h"
#include "engine/audio/SoundQueue.h"
#include "engine/audio/SoundRegistry.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

constexpr std::size_t kBytesPerSecond = 44100 * 2 * sizeof(std::int16_t);

// SDL's disk driver writes what the mixer puts out to a file, in real time: 16-bit stereo
// at 44.1 kHz, as the device was opened.
class SdlAudioOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.string().c_str(), 1);
        AddGameSounds(sounds_);
    }

    std::vector<std::int16_t> Output() const {
        std::ifstream in(output_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
        std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t),
                    reinterpret_cast<char*>(samples.data()));
        return samples;
    }

    // Waits (a few seconds at most) until the output holds `seconds` of sound and returns
    // its loudest sample.
    int LoudestAfter(double seconds) const {
        const auto wanted = static_cast<std::size_t>(seconds * kBytesPerSecond);
        for (int i = 0; i < 250; ++i) {
            std::error_code error;
            if (std::filesystem::file_size(output_, error) >= wanted && !error)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        int loudest = 0;
        for (std::int16_t s : Output())
            loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        return loudest;
    }

    TempFolder folder_;
    std::filesystem::path output_ = folder_.Path() / "mixed.raw";
    engine::SoundRegistry sounds_;
    engine::SoundQueue queue_;
};

TEST_F(SdlAudioOnDisk, AChimeAskedForComesOutOfTheMixer) {
    platform::SdlAudio audio(sounds_);
    ASSERT_TRUE(audio.Open());
    // The same chime twice in one frame starts once; a name without a clip plays nothing.
    queue_.Play(sounds::CompletionSound(1));
    queue_.Play(sounds::CompletionSound(1), 0.5f);
    queue_.Play("no-such-sound");
    audio.Play(queue_);
    EXPECT_EQ(queue_.PendingCount(), 0u);
    EXPECT_EQ(audio.Playing(), 1);
    // The chime peaks at 0.7 of full scale.
    EXPECT_GT(LoudestAfter(0.6), 32767 / 3);
}

TEST_F(SdlAudioOnDisk, SeveralSoundsPlayAtOnce) {
    platform::SdlAudio audio(sounds_);
    ASSERT_TRUE(audio.Open());
    queue_.Play(sounds::CompletionSound(2));
    queue_.Play(sounds::kVortex);
    queue_.Play(sounds::kZap);
    audio.Play(queue_);
    EXPECT_EQ(audio.Playing(), 3);
}

TEST_F(SdlAudioOnDisk, MutedNothingComesOutAndWhatPlaysStops) {
    platform::SdlAudio audio(sounds_);
    ASSERT_TRUE(audio.Open());
    queue_.Play(sounds::CompletionSound(3));
    audio.Play(queue_);
    ASSERT_EQ(audio.Playing(), 1);
    queue_.SetMuted(true);
    audio.Play(queue_);
    EXPECT_EQ(audio.Playing(), 0);

    queue_.Play(sounds::CompletionSound(3));
    queue_.Play(sounds::kZap);
    audio.Play(queue_);
    EXPECT_EQ(audio.Playing(), 0);
    // Whatever the chime put out before it stopped is at the start; from 0.3 s on nothing.
    LoudestAfter(0.8);
    const std::vector<std::int16_t> samples = Output();
    const auto quietFrom =
        static_cast<std::ptrdiff_t>(0.3 * kBytesPerSecond / sizeof(std::int16_t));
    ASSERT_GT(static_cast<std::ptrdiff_t>(samples.size()), quietFrom);
    EXPECT_TRUE(std::all_of(samples.begin() + quietFrom, samples.end(),
                            [](std::int16_t s) { return s == 0; }));
}

TEST(SdlAudio, WithoutADeviceTheGameGoesOnSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::SoundRegistry sounds;
    AddGameSounds(sounds);
    engine::SoundQueue queue;
    platform::SdlAudio audio(sounds);
    EXPECT_FALSE(audio.Open());
    queue.Play(sounds::kZap);
    audio.Play(queue);
    EXPECT_EQ(queue.PendingCount(), 0u);  // drained all the same, so it never grows
    EXPECT_EQ(audio.Playing(), 0);
}

}  // namespace
}  // namespace glissade::testing
