/*
 * Holds keyframed tracks and computes their values at a given time. Adding a track checks and
 * reshapes its values and sorts its keys, and sampling relies on both: it searches the keys by
 * time and mixes neighbours component by component. Playing time is first mapped into the clip's
 * length, by holding or wrapping, and the result is what a track is sampled at.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::string_view PropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Color:
            return "colour";
        case AnimatedProperty::Alpha:
            return "alpha";
        case AnimatedProperty::LocalPosition:
            return "position";
        case AnimatedProperty::LocalScale:
            return "scale";
        case AnimatedProperty::LocalRotation:
            return "rotation";
    }
    return "?";
}

// Mixes all four components whatever the size, and takes the size from `to`. `t` is not clamped,
// so a value outside 0 to 1 goes past the ends.
TrackValue Lerp(const TrackValue& from, const TrackValue& to, float t) {
    TrackValue result = to;
    for (std::size_t i = 0; i < result.v.size(); ++i)
        result.v[i] = from.v[i] + (to.v[i] - from.v[i]) * t;
    return result;
}

TrackValue AnimationTrack::Sample(double time) const {
    if (keys.empty())
        return 0.0f;
    // Finds the first key strictly later than `time`, so a time exactly on a key starts from that
    // key. With keys at 0 s and 2 s and a time of 0.5, `next` is the second key and f is 0.25
    // before easing.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](double t, const Keyframe& key) { return t < key.time; });
    if (next == keys.begin())
        return next->value;
    if (next == keys.end())
        return keys.back().value;
    const Keyframe& from = *(next - 1);
    const double span = next->time - from.time;
    const float f = span > 0 ? static_cast<float>((time - from.time) / span) : 1.0f;
    return Lerp(from.value, next->value, Evaluate(next->ease, f));
}

AnimationClip::AnimationClip(std::string name, double duration, bool loop)
    : name_(std::move(name)), duration_(duration), loop_(loop) {
    // Written as a negation so that NaN, which fails every comparison, is caught along with
    // negative lengths.
    if (!(duration_ >= 0)) {
        log::Warning("animation clip '{}': duration {} is not a length of time, using 0", name_,
                     duration);
        duration_ = 0;
    }
}

namespace {

// Brings a key's value to the one shape its property takes, or says it cannot.
bool Normalise(AnimatedProperty property, TrackValue& value) {
    switch (property) {
        case AnimatedProperty::Color:
            return value.size == 4;
        case AnimatedProperty::Alpha:
        case AnimatedProperty::LocalRotation:
            return value.size == 1;
        case AnimatedProperty::LocalPosition:
            // Assigning a Vec3 also sets the size to 3, so a widened point passes the check below,
            // while one number or a colour still fails it.
            if (value.size == 2)
                value = Vec3{value.v[0], value.v[1], 0};
            return value.size == 3;
        case AnimatedProperty::LocalScale:
            // A single 2 becomes (2, 2, 1): z stays 1 so that a flat scale does not collapse the
            // depth.
            if (value.size == 1)
                value = Vec3{value.v[0], value.v[0], 1};
            else if (value.size == 2)
                value = Vec3{value.v[0], value.v[1], 1};
            return value.size == 3;
    }
    return false;
}

}  // namespace

AnimationClip& AnimationClip::AddTrack(std::string path, AnimatedProperty property,
                                       std::vector<Keyframe> keys) {
    if (keys.empty()) {
        log::Warning("animation clip '{}': the {} track of '{}' has no keys; left out", name_,
                     PropertyName(property), path);
        return *this;
    }
    // One bad key drops the whole track. Keys before it may already be reshaped, but only in this
    // call's own vector, so the clip is unchanged.
    for (Keyframe& key : keys) {
        if (!Normalise(property, key.value)) {
            log::Warning(
                "animation clip '{}': the {} track of '{}' has a key at {} s with {} numbers, "
                "which do not make a {}; left out",
                name_, PropertyName(property), path, key.time, key.value.size,
                PropertyName(property));
            return *this;
        }
    }
    // Stable, so keys sharing a time keep their given order and can make a jump: with two keys at
    // 1 s, values approach the first and switch to the second at 1 s.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks_.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

double AnimationClip::LocalTime(double time) const {
    // The constructor rules out negative lengths, so this gives 0 for an empty clip, and it keeps
    // a zero divisor away from fmod, which would return NaN.
    if (time <= 0 || duration_ <= 0)
        return duration_ <= 0 ? duration_ : 0;
    if (!loop_)
        return std::min(time, duration_);
    // With a length of 2 s, 5 s gives 1 and exactly 2 s gives 0, so a looping clip shows its start
    // at the wrap and not its last key.
    return std::fmod(time, duration_);
}

}  // namespace engine
