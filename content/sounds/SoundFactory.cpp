#include "content/sounds/SoundFactory.h"

#include <cmath>
#include <vector>

#include "content/sounds/SoundCanvas.h"
#include "core/GameSounds.h"

namespace glissade {

namespace {

using Envelope = SoundCanvas::Envelope;
using Partials = std::vector<SoundCanvas::Partial>;

// The completion chimes peak well above the effects: they are the reward, the effects only
// confirm what the eye already saw.
constexpr float kChimePeak = 0.7f;

double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A struck bar: a strong fundamental, soft harmonics that die first and a faint
// inharmonic partial for a bell-like shine.
const Partials& Bell() {
    static const Partials partials{{1, 1, 1}, {2, 0.28, 0.55}, {3, 0.1, 0.35}, {4.2, 0.035, 0.2}};
    return partials;
}

// The odd harmonics of a triangle wave: rounder and softer than the bell.
const Partials& Triangle() {
    static const Partials partials{{1, 1, 1}, {3, 0.11, 0.6}, {5, 0.04, 0.4}};
    return partials;
}

// C major, rising from the left to the right, the top note ringing longest.
std::shared_ptr<const engine::AudioClip> RisingArpeggio() {
    SoundCanvas canvas(1.45);
    const int notes[] = {72, 76, 79, 84};
    const double pans[] = {-0.5, -0.15, 0.15, 0.5};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        canvas.Tone(0.09 * i, Note(notes[i]), last ? 0.42 : 0.32,
                    Envelope{0.006, last ? 0.5 : 0.32, last ? 1.15 : 1.0}, Bell(), pans[i], 1.2);
    }
    return canvas.Finish(sounds::CompletionSound(1), kChimePeak);
}

// F major: three quick notes up, then the whole chord together.
std::shared_ptr<const engine::AudioClip> ArpeggioThenChord() {
    SoundCanvas canvas(1.55);
    const int run[] = {77, 81, 84};
    for (int i = 0; i < 3; ++i)
        canvas.Tone(0.08 * i, Note(run[i]), 0.3, Envelope{0.005, 0.15, 0.45}, Bell(),
                    -0.4 + 0.4 * i, 1.0);
    const int chord[] = {77, 81, 84, 89};
    for (int i = 0; i < 4; ++i) {
        canvas.Tone(0.3 + 0.012 * i, Note(chord[i]), 0.24, Envelope{0.008, 0.55, 1.2}, Bell(),
                    -0.45 + 0.3 * i, 1.5);
    }
    return canvas.Finish(sounds::CompletionSound(2), kChimePeak);
}

// G major as a quick sparkle of five soft triangle notes over two octaves.
std::shared_ptr<const engine::AudioClip> Sparkle() {
    SoundCanvas canvas(1.35);
    const int notes[] = {74, 79, 83, 86, 91};
    for (int i = 0; i < 5; ++i) {
        const bool last = i == 4;
        canvas.Tone(0.065 * i, Note(notes[i]), last ? 0.34 : 0.3,
                    Envelope{0.005, last ? 0.45 : 0.25, last ? 1.05 : 0.8}, Triangle(),
                    (i % 2 == 0 ? -0.35 : 0.35) * (1 - 0.15 * i), 1.8);
    }
    return canvas.Finish(sounds::CompletionSound(3), kChimePeak);
}

// B flat major as "ta-da": a short chord, then the same chord fuller an octave up, with a
// high note shimmering on top.
std::shared_ptr<const engine::AudioClip> TaDa() {
    SoundCanvas canvas(1.5);
    const int first[] = {70, 74, 77};
    for (int i = 0; i < 3; ++i)
        canvas.Tone(0.0, Note(first[i]), 0.26, Envelope{0.006, 0.1, 0.22}, Bell(), -0.3 + 0.3 * i,
                    0.8);
    const int second[] = {74, 77, 82, 86};
    for (int i = 0; i < 4; ++i) {
        canvas.Tone(0.2 + 0.01 * i, Note(second[i]), 0.24, Envelope{0.007, 0.5, 1.25}, Bell(),
                    -0.45 + 0.3 * i, 1.3);
    }
    canvas.Tone(0.3, Note(94), 0.07, Envelope{0.02, 0.35, 0.9}, Triangle(), 0.6, 2.5);
    return canvas.Finish(sounds::CompletionSound(4), kChimePeak);
}

// A block coming to rest: a low, soft thud with a breath of felt.
std::shared_ptr<const engine::AudioClip> Settle() {
    SoundCanvas canvas(0.15);
    canvas.Glide(0, 120, 55, 1, Envelope{0.003, 0.035, 0.14});
    canvas.FilteredNoise(0, 420, 0, 160, 0.7, 0.5, Envelope{0.002, 0.015, 0.06});
    return canvas.Finish(sounds::kBlockSettle, 0.22f);
}

// A flick that went nowhere: a soft, hollow knock, shorter and higher than the settle so
// that it never sounds like a block coming to rest.
std::shared_ptr<const engine::AudioClip> Knock() {
    SoundCanvas canvas(0.1);
    canvas.Glide(0, 340, 210, 1, Envelope{0.001, 0.018, 0.08});
    canvas.Tone(0, 780, 0.25, Envelope{0.0008, 0.008, 0.04}, {{1, 1, 1}, {2.3, 0.4, 0.5}});
    canvas.FilteredNoise(0, 1400, 0, 700, 1.2, 0.35, Envelope{0.0005, 0.006, 0.025});
    return canvas.Finish(sounds::kBlockKnock, 0.16f);
}

// A zapped block: a few crackles that get duller and a falling whine under them.
std::shared_ptr<const engine::AudioClip> Zap() {
    SoundCanvas canvas(0.24);
    const double starts[] = {0, 0.021, 0.037, 0.06, 0.078, 0.102, 0.125, 0.15};
    for (int i = 0; i < 8; ++i) {
        const double centre = 4200 * std::pow(0.78, i);
        canvas.FilteredNoise(starts[i], centre, 0, centre * 0.7, 1.4, 0.9 - 0.08 * i,
                             Envelope{0.001, 0.006, 0.02}, 0.3 * ((i % 3) - 1), 0);
    }
    canvas.Glide(0, 1600, 220, 0.35, Envelope{0.003, 0.07, 0.22});
    return canvas.Finish(sounds::kZap, 0.3f);
}

// A block through a vortex: a whoosh of noise whose band rises and falls while it passes
// from one side to the other.
std::shared_ptr<const engine::AudioClip> Vortex() {
    SoundCanvas canvas(0.52);
    canvas.FilteredNoise(0, 260, 2300, 360, 3, 1, Envelope{0.2, 0.25, 0.5}, -0.6, 0.6);
    canvas.Glide(0.05, 180, 520, 0.06, Envelope{0.15, 0.2, 0.4});
    return canvas.Finish(sounds::kVortex, 0.3f);
}

// A copy appearing: two rising blips, the second higher.
std::shared_ptr<const engine::AudioClip> Clone() {
    SoundCanvas canvas(0.24);
    canvas.Glide(0, 620, 930, 1, Envelope{0.004, 0.05, 0.1}, -0.25);
    canvas.Glide(0.11, 830, 1240, 1, Envelope{0.004, 0.05, 0.12}, 0.25);
    return canvas.Finish(sounds::kClone, 0.3f);
}

// Two blocks becoming one: a soft, round pop.
std::shared_ptr<const engine::AudioClip> Merge() {
    SoundCanvas canvas(0.14);
    canvas.Glide(0, 420, 170, 1, Envelope{0.003, 0.03, 0.12});
    canvas.Tone(0, 840, 0.12, Envelope{0.002, 0.012, 0.05}, {{1, 1, 1}});
    return canvas.Finish(sounds::kMerge, 0.32f);
}

// A button under the finger: a tiny, bright click.
std::shared_ptr<const engine::AudioClip> ButtonTap() {
    SoundCanvas canvas(0.045);
    canvas.Tone(0, 1800, 1, Envelope{0.001, 0.007, 0.035}, {{1, 1, 1}, {2.4, 0.3, 0.5}});
    canvas.FilteredNoise(0, 5000, 0, 4000, 1, 0.3, Envelope{0.0005, 0.003, 0.012});
    return canvas.Finish(sounds::kButtonTap, 0.18f);
}

}  // namespace

void AddGameSounds(engine::SoundRegistry& registry) {
    registry.Add(RisingArpeggio());
    registry.Add(ArpeggioThenChord());
    registry.Add(Sparkle());
    registry.Add(TaDa());
    static_assert(sounds::kCompletionSoundCount == 4, "one chime for each completion sound");
    registry.Add(Settle());
    registry.Add(Knock());
    registry.Add(Zap());
    registry.Add(Vortex());
    registry.Add(Clone());
    registry.Add(Merge());
    registry.Add(ButtonTap());
}

}  // namespace glissade
