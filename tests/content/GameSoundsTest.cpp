/*
 * Checks the game's sounds by measuring their samples instead of comparing them with recordings.
 * AddGameSounds fills a registry before each test, and the tests fetch clips from it by name,
 * mostly through the fixture. For pitch and ringing, a clip is first mixed to mono, then passed to
 * the free functions that count zero crossings, take RMS over a window, or measure the energy at
 * one frequency. Windows are fractions of a clip's length, so a clip may change length without the
 * windows being edited. The limits are thresholds and ratios, which leave room to retune a sound
 * within its character.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "content/sounds/SoundFactory.h"
#include "core/GameSounds.h"
#include "engine/audio/SoundRegistry.h"
#include "engine/core/Random.h"

namespace glissade {
namespace {

// Both channels mixed to one.
std::vector<double> Mono(const engine::AudioClip& clip) {
    // Samples are interleaved: in a stereo clip, frame 5 sits at indices 10 and 11.
    std::vector<double> mono(clip.Frames());
    const auto channels = static_cast<std::size_t>(clip.channels);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        double sum = 0;
        for (std::size_t c = 0; c < channels; ++c)
            sum += clip.samples[i * channels + c];
        // Averaging, not summing, keeps the level of a sound that is the same in both channels, so
        // limits on mono RMS do not depend on the channel count.
        mono[i] = sum / static_cast<double>(channels);
    }
    return mono;
}

// Zero crossings a second over [from, to) of the clip's length (0 to 1): twice the pitch
// of a tone.
double CrossingsPerSecond(const std::vector<double>& mono, int rate, double from, double to) {
    // The window must hold at least one sample, or the division at the end is by zero.
    const auto first = static_cast<std::size_t>(from * static_cast<double>(mono.size()));
    const auto last = static_cast<std::size_t>(to * static_cast<double>(mono.size()));
    int crossings = 0;
    // Starts one past the window's first sample because each step looks back at i - 1.
    for (std::size_t i = first + 1; i < last; ++i) {
        // Zero counts as positive here, so a wave that falls to exactly 0 and rises again adds no
        // crossing.
        if ((mono[i - 1] < 0) != (mono[i] < 0))
            ++crossings;
    }
    // Dividing the sample count by the rate gives seconds. For example, a 440 Hz tone at a rate of
    // 48000 crosses 88 times in 4800 samples: 88 * 48000 / 4800 = 880, twice its pitch.
    return crossings * rate / static_cast<double>(last - first);
}

// Root mean square level over [from, to) of the length, on the same fractions as
// CrossingsPerSecond. It needs a window that is not empty.
double Rms(const std::vector<double>& mono, double from, double to) {
    const auto first = static_cast<std::size_t>(from * static_cast<double>(mono.size()));
    const auto last = static_cast<std::size_t>(to * static_cast<double>(mono.size()));
    double squares = 0;
    for (std::size_t i = first; i < last; ++i)
        squares += mono[i] * mono[i];
    return std::sqrt(squares / static_cast<double>(last - first));
}

// The energy of the clip at one frequency (Goertzel).
double EnergyAt(const std::vector<double>& mono, int rate, double frequency) {
    // One coefficient per frequency drives a two-term recurrence, so a single frequency costs one
    // pass with no full transform.
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double previous = 0;
    double beforePrevious = 0;
    for (double x : mono) {
        const double next = x + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = next;
    }
    // Squared magnitude, not scaled by length: it grows with the clip, so compare results only
    // within one clip, as the chord test does.
    return previous * previous + beforePrevious * beforePrevious -
           coefficient * previous * beforePrevious;
}

// GoogleTest builds a new fixture for each test, so each one gets its own registry and no test can
// disturb another's clips.
class GameSounds : public ::testing::Test {
  protected:
    void SetUp() override { AddGameSounds(registry_); }

    // Throws instead of using ASSERT_, which GoogleTest allows only in functions returning void.
    // The exception fails the test by name before a null clip can be dereferenced. The reference
    // points at a clip found in registry_, so use it only within the test.
    const engine::AudioClip& Require(const std::string& name) {
        const engine::AudioClip* clip = registry_.Find(name);
        if (!clip)
            throw std::runtime_error("no sound named " + name);
        return *clip;
    }

    // Completion sounds are numbered from 1 up to and including the count, not from 0.
    std::vector<std::string> CompletionSounds() const {
        std::vector<std::string> names;
        for (int n = 1; n <= sounds::kCompletionSoundCount; ++n)
            names.push_back(sounds::CompletionSound(n));
        return names;
    }

    engine::SoundRegistry registry_;
};

TEST_F(GameSounds, EveryNameTheGameAsksForHasAClip) {
    std::vector<std::string> names = CompletionSounds();
    for (const char* effect :
         {sounds::kBlockSettle, sounds::kBlockKnock, sounds::kZap, sounds::kVortex, sounds::kClone,
          sounds::kMerge, sounds::kButtonTap}) {
        // This list of effects appears again in EffectsAreQuieterThanTheChimes; a new effect
        // belongs in both, or its loudness and length go unchecked there.
        names.emplace_back(effect);
    }
    EXPECT_GE(sounds::kCompletionSoundCount, 3);
    for (const std::string& name : names)
        EXPECT_NE(registry_.Find(name), nullptr) << name;
    // The count catches the opposite mistake to the lookups above: a sound that is registered but
    // not listed here.
    EXPECT_EQ(registry_.All().size(), names.size());
}

// Clean enough to play anywhere: no clipping, no DC offset, no click where it starts or
// stops, and not silent.
TEST_F(GameSounds, EverySoundIsCleanAndAudible) {
    for (const auto& [name, clip] : registry_.All()) {
        SCOPED_TRACE(name);
        // ASSERT, not EXPECT: the code below divides by the frame count and indexes the first and
        // last frames, so it must not run on a clip that cannot be played. A failure here ends the
        // test for the remaining clips too.
        ASSERT_TRUE(clip->Playable());
        EXPECT_EQ(clip->sampleRate, engine::AudioClip::kDefaultRate);
        EXPECT_GE(clip->Seconds(), 0.02);
        EXPECT_LE(clip->Seconds(), 2.0);
        const auto channels = static_cast<std::size_t>(clip->channels);
        for (std::size_t c = 0; c < channels; ++c) {
            double peak = 0;
            double sum = 0;
            double squares = 0;
            // Steps through one channel of the interleaved samples, so a fault in one channel
            // cannot be hidden by the other.
            for (std::size_t i = c; i < clip->samples.size(); i += channels) {
                const double v = clip->samples[i];
                peak = std::max(peak, std::fabs(v));
                sum += v;
                squares += v * v;
            }
            const auto frames = static_cast<double>(clip->Frames());
            EXPECT_LT(peak, 0.9);
            EXPECT_LT(std::fabs(sum / frames), 0.002);  // no DC offset
            // RMS, not peak, so that a lone spike in silence does not pass as audible.
            EXPECT_GT(std::sqrt(squares / frames), 0.005);
            // Looks at three frames at each end, since a single near-zero sample could be a chance
            // crossing in a loud wave. The clip needs at least three frames, or the index from the
            // end wraps round.
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_LT(std::fabs(clip->samples[k * channels + c]), 0.01) << "start " << k;
                EXPECT_LT(std::fabs(clip->samples[(clip->Frames() - 1 - k) * channels + c]), 0.01)
                    << "end " << k;
            }
        }
    }
}

// The three loudest pitch classes over three octaves are a major triad: root, major
// third, fifth.
TEST_F(GameSounds, EveryCompletionSoundIsAMajorChordThatRings) {
    std::set<std::vector<float>> distinct;
    for (const std::string& name : CompletionSounds()) {
        SCOPED_TRACE(name);
        const engine::AudioClip& clip = Require(name);
        // Keeps the whole sample vector, so two chimes with identical samples collapse into one
        // entry and the size check after the loop fails.
        distinct.insert(clip.samples);
        EXPECT_GE(clip.Seconds(), 0.8);
        const std::vector<double> mono = Mono(clip);
        std::array<double, 12> chroma{};
        // Folds the notes from 58 (about 233 Hz) to 96 (about 2093 Hz) into 12 pitch classes. Note
        // 69 is 440 Hz and each step is a factor of 2^(1/12), so 69, 81 and 93 all add to class 9.
        for (int midi = 58; midi <= 96; ++midi)
            chroma[midi % 12] +=
                EnergyAt(mono, clip.sampleRate, 440.0 * std::pow(2.0, (midi - 69) / 12.0));
        std::array<int, 12> order{};
        for (int i = 0; i < 12; ++i)
            order[i] = i;
        // Sorts the class numbers, not the energies, so the first three entries name the loudest
        // classes.
        std::sort(order.begin(), order.end(), [&](int a, int b) { return chroma[a] > chroma[b]; });
        const std::set<int> loudest(order.begin(), order.begin() + 3);
        bool major = false;
        // Tries each of the three as root, because the loudest need not be the root. The modulo
        // wraps past the octave: {0, 5, 9} matches with root 5, as 5 + 4 = 9 and (5 + 7) % 12 = 0.
        for (int root : loudest)
            major = major || loudest == std::set<int>{root, (root + 4) % 12, (root + 7) % 12};
        EXPECT_TRUE(major) << "loudest pitch classes " << order[0] << " " << order[1] << " "
                           << order[2];
        // A tone crosses zero twice a cycle, so the limit is 880 crossings a second for 440 Hz.
        EXPECT_GT(CrossingsPerSecond(mono, clip.sampleRate, 0.0, 0.2), 2 * 440.0);  // bright
        // It rings on past half its length, dying away: louder early than late.
        const double early = Rms(mono, 0.1, 0.3);
        const double late = Rms(mono, 0.5, 0.7);
        EXPECT_GT(late, 0.01);
        EXPECT_GT(early, 1.5 * late);
    }
    EXPECT_EQ(distinct.size(), CompletionSounds().size());
}

TEST_F(GameSounds, EffectsAreQuieterThanTheChimes) {
    double quietestChime = 1;
    for (const std::string& name : CompletionSounds()) {
        const engine::AudioClip& clip = Require(name);
        // Only the positive peak of a chime is read, while an effect below is judged by its larger
        // side. That can only understate a chime, which makes the comparison stricter.
        quietestChime = std::min(quietestChime, static_cast<double>(*std::max_element(
                                                    clip.samples.begin(), clip.samples.end())));
    }
    for (const char* effect :
         {sounds::kBlockSettle, sounds::kBlockKnock, sounds::kZap, sounds::kVortex, sounds::kClone,
          sounds::kMerge, sounds::kButtonTap}) {
        const engine::AudioClip& clip = Require(effect);
        const float peak = std::max(*std::max_element(clip.samples.begin(), clip.samples.end()),
                                    -*std::min_element(clip.samples.begin(), clip.samples.end()));
        // With a quietest chime peaking at 0.5, an effect must stay below 0.3.
        EXPECT_LT(peak, 0.6 * quietestChime) << effect;
        EXPECT_LE(clip.Seconds(), 0.6) << effect;
    }
}

// Measured by zero crossings: the settle is low, the zap falls, the clone's blips rise,
// the vortex's band rises and falls, the tap is over in an instant, the knock is quick.
TEST_F(GameSounds, EffectsHaveTheirShape) {
    // One rate serves for all the clips here because EverySoundIsCleanAndAudible holds each to the
    // default rate.
    const int rate = engine::AudioClip::kDefaultRate;
    const std::vector<double> settle = Mono(Require(sounds::kBlockSettle));
    EXPECT_LT(CrossingsPerSecond(settle, rate, 0.0, 0.6), 2 * 200.0);

    const std::vector<double> zap = Mono(Require(sounds::kZap));
    // Compares two windows of the same clip, so the zap can be retuned as a whole: 3000 crossings
    // a second early on needs fewer than 2000 late.
    EXPECT_GT(CrossingsPerSecond(zap, rate, 0.0, 0.3),
              1.5 * CrossingsPerSecond(zap, rate, 0.6, 0.9));

    const std::vector<double> clone = Mono(Require(sounds::kClone));
    EXPECT_GT(CrossingsPerSecond(clone, rate, 0.5, 0.8),
              1.2 * CrossingsPerSecond(clone, rate, 0.05, 0.35));

    const std::vector<double> vortex = Mono(Require(sounds::kVortex));
    // The middle must beat both ends; checking one side alone would also pass a plain rise or a
    // plain fall.
    const double middle = CrossingsPerSecond(vortex, rate, 0.4, 0.6);
    EXPECT_GT(middle, 1.5 * CrossingsPerSecond(vortex, rate, 0.05, 0.2));
    EXPECT_GT(middle, 1.5 * CrossingsPerSecond(vortex, rate, 0.8, 0.95));

    EXPECT_LE(Require(sounds::kButtonTap).Seconds(), 0.06);

    // The knock is short, and brighter than the settle so the two are never confused.
    const std::vector<double> knock = Mono(Require(sounds::kBlockKnock));
    EXPECT_LE(Require(sounds::kBlockKnock).Seconds(), 0.12);
    // Measured against the settle itself: if the settle crosses 300 times a second, the knock must
    // exceed 390. Retuning either sound can break this.
    EXPECT_GT(CrossingsPerSecond(knock, rate, 0.0, 0.5),
              1.3 * CrossingsPerSecond(settle, rate, 0.0, 0.5));
}

TEST_F(GameSounds, PickCompletionSoundChoosesEveryChimeInTime) {
    // A fixed starting value, so that a failure can be repeated. Changing it, the number of draws
    // or the way a chime is picked may leave some chime undrawn.
    engine::Random random(7);
    std::set<std::string> picked;
    for (int i = 0; i < 200; ++i) {
        const std::string name = sounds::PickCompletionSound(random);
        EXPECT_NE(registry_.Find(name), nullptr) << name;
        picked.insert(name);
    }
    // The set drops repeats, so a chime that is never picked leaves it too small.
    EXPECT_EQ(picked.size(), static_cast<std::size_t>(sounds::kCompletionSoundCount));
}

}  // namespace
}  // namespace glissade
