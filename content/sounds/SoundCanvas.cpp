/*
 * Mixes notes, glides and filtered noise into two channel buffers of doubles, then turns the
 * result into one interleaved float clip. Tone, Glide and FilteredNoise each convert seconds to
 * frames, weight every frame by an envelope and a pan, and sum it in through Add, so sounds may
 * overlap freely. Amplitudes matter only relative to each other, because Finish rescales the whole
 * mix. Finish edits the buffers in place, so it belongs after the last sound and a second call
 * would fade the ends again.
 */
#include "content/sounds/SoundCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace glissade {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Long enough to hide the edge of a waveform from the ear, short enough not to blunt a
// strike.
constexpr double kEdgeFade = 0.004;

// A raised cosine from 0 to 1 over [0, 1].
double SoftStep(double x) {
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

// Equal-power pan: the same loudness whichever side.
void PanGains(double pan, double& left, double& right) {
    // Maps pan to an angle from 0 to a quarter turn, so the squared gains sum to 1: pan 0 gives
    // about 0.707 on both sides, pan -1 gives 1 and 0.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
    left = std::cos(angle);
    right = std::sin(angle);
}

std::size_t FrameAt(double seconds) {
    // Negative times land on frame 0; casting a negative double to an unsigned type would be
    // undefined.
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * SoundCanvas::kRate)));
}

// A sine oscillator as a unit vector turned a fixed angle each frame.
class Rotor {
  public:
    explicit Rotor(double frequency)
        : stepCos_(std::cos(kTwoPi * frequency / SoundCanvas::kRate)),
          stepSin_(std::sin(kTwoPi * frequency / SoundCanvas::kRate)) {}
    double Sine() const { return sin_; }
    void Turn() {
        // Held in a temporary because the sine update below still needs the old cosine.
        const double c = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = c;
    }

  private:
    double stepCos_;
    double stepSin_;
    double cos_ = 1;
    double sin_ = 0;
};

}  // namespace

double SoundCanvas::Envelope::Shape(double t) const {
    // A length of zero or less always returns here, which also keeps the closing fade from
    // dividing by zero. That fade lasts 0.12 s at most: a 0.3 s note fades over its last 0.1 s.
    if (t < 0 || t >= length)
        return 0;
    const double rise = attack > 0 ? SoftStep(t / attack) : 1;
    // A long closing fade lets a ringing note die away instead of stopping.
    return rise * SoftStep((length - t) / std::min(0.12, length / 3));
}

double SoundCanvas::Envelope::At(double t) const {
    // The fall counts from the end of the attack, so the rise isn't dulled by it. A decay of zero
    // means no fall at all.
    const double fall = decay > 0 ? std::exp(-std::max(0.0, t - attack) / decay) : 1;
    return Shape(t) * fall;
}

SoundCanvas::SoundCanvas(double seconds)
    : frames_(FrameAt(seconds)), left_(frames_, 0.0), right_(frames_, 0.0) {}

void SoundCanvas::Add(std::size_t frame, double left, double right) {
    // A note may run past the end of the canvas; its excess frames are dropped.
    if (frame >= frames_)
        return;
    left_[frame] += left;
    right_[frame] += right;
}

void SoundCanvas::Tone(double start, double frequency, double amplitude, const Envelope& envelope,
                       const std::vector<Partial>& partials, double pan, double shimmer) {
    double gainLeft = 0;
    double gainRight = 0;
    PanGains(pan, gainLeft, gainRight);
    // Each partial's sines turn by a fixed rotation a frame and its decay shrinks by a fixed
    // factor, which keeps start-up quick: no sine or exponential per sample.
    struct Voice {
        double amplitude;
        double fall = 1;
        double fallStep;
        Rotor left;
        Rotor right;
    };
    std::vector<Voice> voices;
    for (const Partial& p : partials) {
        // A partial above the hearing of the rate would fold back as a harsh tone.
        if (p.ratio * (frequency + shimmer) >= kRate / 2.0)
            continue;
        const double decay = envelope.decay * p.decayScale;
        // Multiplied in once a frame, this factor brings the partial down to 1/e after `decay`
        // seconds; 1 holds it level.
        voices.push_back({p.amplitude, 1, decay > 0 ? std::exp(-1.0 / (decay * kRate)) : 1.0,
                          Rotor(p.ratio * frequency), Rotor(p.ratio * (frequency + shimmer))});
    }
    const std::size_t first = FrameAt(start);
    const std::size_t count = FrameAt(envelope.length);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double shape = envelope.Shape(t);
        double left = 0;
        double right = 0;
        for (Voice& v : voices) {
            const double level = v.amplitude * v.fall * shape;
            left += level * v.left.Sine();
            right += level * v.right.Sine();
            v.left.Turn();
            v.right.Turn();
            // Waits for the attack to end, matching the fall in Envelope::At.
            if (t >= envelope.attack)
                v.fall *= v.fallStep;
        }
        Add(first + i, amplitude * gainLeft * left, amplitude * gainRight * right);
    }
}

void SoundCanvas::Glide(double start, double from, double to, double amplitude,
                        const Envelope& envelope, double pan) {
    double gainLeft = 0;
    double gainRight = 0;
    PanGains(pan, gainLeft, gainRight);
    const std::size_t first = FrameAt(start);
    const std::size_t count = FrameAt(envelope.length);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double along = envelope.length > 0 ? t / envelope.length : 1;
        // Equal times give equal pitch ratios: 120 to 55 Hz passes about 81 Hz half way, not 87.5.
        // Both ends must be above zero.
        const double frequency = from * std::pow(to / from, along);
        // Phase is accumulated because the frequency changes each frame; multiplying the current
        // frequency by the time would give the wrong pitch.
        phase += kTwoPi * frequency / kRate;
        const double value = amplitude * envelope.At(t) * std::sin(phase);
        Add(first + i, value * gainLeft, value * gainRight);
    }
}

void SoundCanvas::FilteredNoise(double start, double from, double peak, double to, double q,
                                double amplitude, const Envelope& envelope, double panFrom,
                                double panTo) {
    // The generator carries on from call to call, so adding or reordering noise changes the later
    // noise on the same canvas.
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    const std::size_t first = FrameAt(start);
    const std::size_t count = FrameAt(envelope.length);
    // A state-variable filter: stable for centres well below the rate.
    double low = 0;
    double band = 0;
    const double damping = 1 / std::max(0.5, q);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double along = envelope.length > 0 ? t / envelope.length : 1;
        double centre = from * std::pow(to / from, along);
        // The bump rides on the glide: 260 to 360 with a peak of 2300 adds 1940 to about 306 half
        // way, reaching about 2246 Hz.
        if (peak > 0)
            centre += (peak - std::max(from, to)) * std::sin(std::numbers::pi * along);
        // The upper limit keeps the coefficient `f` at 1 or below, since the sine of a sixth of pi
        // is one half.
        centre = std::clamp(centre, 20.0, kRate / 6.0);
        const double f = 2 * std::sin(std::numbers::pi * centre / kRate);
        // Uses last frame's low and band; the low update below then takes the new band, so the
        // order of these three lines matters.
        const double high = white(noise_) - low - damping * band;
        band += f * high;
        low += f * band;
        double gainLeft = 0;
        double gainRight = 0;
        PanGains(panFrom + (panTo - panFrom) * along, gainLeft, gainRight);
        const double value = amplitude * envelope.At(t) * band;
        Add(first + i, value * gainLeft, value * gainRight);
    }
}

std::shared_ptr<const engine::AudioClip> SoundCanvas::Finish(std::string name, float peak) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kRate;
    clip->channels = 2;
    // Returns a clip without samples, before the mean would divide by zero.
    if (frames_ == 0)
        return clip;
    for (std::vector<double>* channel : {&left_, &right_}) {
        double mean = 0;
        for (double v : *channel)
            mean += v;
        mean /= static_cast<double>(frames_);
        // Capped at half the canvas so that the opening and closing fades never overlap.
        const std::size_t fade = std::min(FrameAt(kEdgeFade), frames_ / 2);
        for (std::size_t i = 0; i < frames_; ++i) {
            double& v = (*channel)[i];
            // The offset goes before the fades; subtracted afterwards, it would lift the silent
            // ends away from zero.
            v -= mean;
            if (fade > 0 && i < fade)
                v *= SoftStep(static_cast<double>(i) / static_cast<double>(fade));
            if (fade > 0 && frames_ - 1 - i < fade)
                v *= SoftStep(static_cast<double>(frames_ - 1 - i) / static_cast<double>(fade));
        }
    }
    double loudest = 0;
    for (std::size_t i = 0; i < frames_; ++i)
        loudest = std::max({loudest, std::fabs(left_[i]), std::fabs(right_[i])});
    // One scale for both channels keeps the stereo balance. A silent mix gets 0 instead of a
    // division by zero.
    const double scale = loudest > 0 ? peak / loudest : 0;
    clip->samples.resize(frames_ * 2);
    for (std::size_t i = 0; i < frames_; ++i) {
        clip->samples[2 * i] = static_cast<float>(left_[i] * scale);
        clip->samples[2 * i + 1] = static_cast<float>(right_[i] * scale);
    }
    return clip;
}

}  // namespace glissade
