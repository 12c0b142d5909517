#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: float samples from -1 to 1, interleaved when there are two channels
// (left first), at `sampleRate` frames a second. The platform converts it once to what its
// mixer plays.
struct AudioClip {
    static constexpr int kDefaultRate = 44100;

    std::string name;
    int sampleRate = kDefaultRate;
    int channels = 1;  // 1 (mono) or 2 (stereo)
    std::vector<float> samples;

    std::size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
    }
    // Whether the platform can play it: a known channel count, a rate and whole frames.
    bool Playable() const {
        return (channels == 1 || channels == 2) && sampleRate > 0 && !samples.empty() &&
               samples.size() % static_cast<std::size_t>(channels) == 0;
    }
};

}  // namespace engine
