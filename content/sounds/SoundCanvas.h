#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace glissade {

// A stereo sound being made: notes and noise are mixed into it at times in seconds, and
// Finish() turns it into a clip that starts and ends in silence, has no DC offset and
// peaks at the loudness asked for.
class SoundCanvas {
  public:
    static constexpr int kRate = engine::AudioClip::kDefaultRate;

    explicit SoundCanvas(double seconds);

    double Seconds() const { return static_cast<double>(frames_) / kRate; }

    // The shape of a struck note: a soft rise over `attack` seconds, then a decay that falls
    // by e every `decay` seconds, ending with a short fade at `length`.
    struct Envelope {
        double attack = 0.006;
        double decay = 0.25;
        double length = 1.0;
        // The value at `t` seconds after the note starts, from 0 to 1.
        double At(double t) const;
        // The rise and the closing fade alone, without the decay.
        double Shape(double t) const;
    };

    // One partial of a tone: a multiple of the frequency at a share of the amplitude.
    struct Partial {
        double ratio = 1;
        double amplitude = 1;
        // Higher partials of a struck bar die away sooner than the fundamental.
        double decayScale = 1;
    };

    // A tone of sine partials. `pan` from -1 (left) to 1 (right); the right channel is
    // detuned by `shimmer` Hz, whose slow beating makes the note shine.
    void Tone(double start, double frequency, double amplitude, const Envelope& envelope,
              const std::vector<Partial>& partials, double pan = 0, double shimmer = 0);

    // A sine whose frequency glides exponentially from `from` to `to` Hz over the envelope's
    // length.
    void Glide(double start, double from, double to, double amplitude, const Envelope& envelope,
               double pan = 0);

    // Noise through a band-pass filter whose centre glides from `from` to `to` Hz (with a
    // bump of `peak` Hz half way when given). `q` narrows the band; `panFrom`/`panTo` move it
    // across the stereo field.
    void FilteredNoise(double start, double from, double peak, double to, double q,
                       double amplitude, const Envelope& envelope, double panFrom = 0,
                       double panTo = 0);

    // Removes any DC offset, fades the very ends and scales to the given peak.
    std::shared_ptr<const engine::AudioClip> Finish(std::string name, float peak);

  private:
    void Add(std::size_t frame, double left, double right);

    std::size_t frames_;
    std::vector<double> left_;
    std::vector<double> right_;
    // Fixed, so that the sounds are the same on every run.
    std::mt19937 noise_{20240611u};
};

}  // namespace glissade
