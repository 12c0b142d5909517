/*
 * Stores tracks in time order and works out their values at a given time. The Add methods sort
 * what they take and return the timeline, so calls can be chained. The samplers are static and
 * depend only on their arguments, so times can be asked for in any order; they need sorted input,
 * since they stop at the first key or cue that fits.
 */
#include "engine/animation/Timeline.h"

#include <algorithm>

namespace engine {

namespace {

template <class Item>
void SortByTime(std::vector<Item>& items) {
    // Stable, so keys at the same time keep the order given: the value moves to the first, then
    // jumps to the last.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.time < b.time; });
}

// Where `time` falls between `from` (at `fromTime`) and the key `to`, eased by its ease.
float Fraction(double fromTime, double toTime, double time, Ease ease) {
    // Avoids dividing by zero: a segment of no length jumps straight to its end.
    if (toTime <= fromTime)
        return time >= toTime ? 1.0f : 0.0f;
    return Evaluate(ease, static_cast<float>((time - fromTime) / (toTime - fromTime)));
}

}  // namespace

Timeline::Timeline(double duration) : duration_(std::max(0.0, duration)) {}

Timeline& Timeline::AddCameraTrack(std::string binding, std::vector<CameraKey> keys) {
    SortByTime(keys);
    cameraTracks_.push_back({std::move(binding), std::move(keys)});
    return *this;
}

Timeline& Timeline::AddAlphaTrack(std::string binding, std::vector<AlphaKey> keys) {
    SortByTime(keys);
    alphaTracks_.push_back({std::move(binding), std::move(keys)});
    return *this;
}

Timeline& Timeline::AddTextTrack(std::string binding, std::vector<TextCue> cues) {
    SortByTime(cues);
    textTracks_.push_back({std::move(binding), std::move(cues)});
    return *this;
}

Timeline& Timeline::AddSoundTrack(std::vector<SoundCue> cues) {
    soundCues_.insert(soundCues_.end(), cues.begin(), cues.end());
    // All sound tracks share one list, sorted again as a whole so that a player can walk it with a
    // single index.
    SortByTime(soundCues_);
    return *this;
}

Timeline& Timeline::AddActivationTrack(std::string binding, std::vector<ActivationCue> cues) {
    SortByTime(cues);
    activationTracks_.push_back({std::move(binding), std::move(cues)});
    return *this;
}

CameraKey Timeline::SampleCamera(const std::vector<CameraKey>& keys, double time) {
    CameraKey from;  // the starting pose
    for (const CameraKey& key : keys) {
        if (time < key.time) {
            const float t = Fraction(from.time, key.time, time, key.ease);
            CameraKey now;
            now.time = time;
            now.offset = from.offset + (key.offset - from.offset) * t;
            now.sizeFactor = from.sizeFactor + (key.sizeFactor - from.sizeFactor) * t;
            return now;
        }
        from = key;
    }
    // Past the last key, or with no keys, the pose is held and only its time becomes the one asked
    // for.
    from.time = time;
    return from;
}

float Timeline::SampleAlpha(const std::vector<AlphaKey>& keys, float start, double time) {
    double fromTime = 0;
    float from = start;
    // From a start of 0 to a linear key of alpha 1 at 2 s, a time of 0.5 s gives 0.25.
    for (const AlphaKey& key : keys) {
        if (time < key.time)
            return from + (key.alpha - from) * Fraction(fromTime, key.time, time, key.ease);
        fromTime = key.time;
        from = key.alpha;
    }
    return from;
}

float Timeline::SampleText(const std::vector<TextCue>& cues, double time, const TextCue** showing) {
    if (showing)
        *showing = nullptr;
    for (const TextCue& cue : cues) {
        // The end is exclusive, so a cue that starts just as another ends takes over at once;
        // where cues overlap, the earlier one wins.
        if (time < cue.time || time >= cue.End())
            continue;
        if (showing)
            *showing = &cue;
        const double in = cue.time + cue.fadeIn;
        const double out = in + cue.hold;
        if (time < in)
            return Fraction(cue.time, in, time, Ease::EaseInOut);
        if (time < out)
            return 1;
        return 1 - Fraction(out, cue.End(), time, Ease::EaseInOut);
    }
    return 0;
}

}  // namespace engine
