#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Easing.h"
#include "engine/core/Math.h"

namespace engine {

// What a track changes on its target. Colour and alpha go to the target's IAnimatedColor
// (alpha keeps the colour's red, green and blue); the others are the entity's own local
// placement.
enum class AnimatedProperty { Color, Alpha, LocalPosition, LocalScale, LocalRotation };

std::string_view PropertyName(AnimatedProperty property);

// A keyframe's value: one number (alpha, rotation in degrees, a uniform scale), a point
// or scale, or a colour.
struct TrackValue {
    std::array<float, 4> v{};
    int size = 1;

    TrackValue(float x) : v{x, 0, 0, 0}, size(1) {}
    TrackValue(Vec2 p) : v{p.x, p.y, 0, 0}, size(2) {}
    TrackValue(Vec3 p) : v{p.x, p.y, p.z, 0}, size(3) {}
    TrackValue(Color c) : v{c.r, c.g, c.b, c.a}, size(4) {}

    float Scalar() const { return v[0]; }
    Vec3 ToVec3() const { return {v[0], v[1], v[2]}; }
    Color ToColor() const { return {v[0], v[1], v[2], v[3]}; }
};

TrackValue Lerp(const TrackValue& from, const TrackValue& to, float t);

struct Keyframe {
    double time = 0;  // seconds from the start of the clip
    TrackValue value = 0.0f;
    Ease ease = Ease::Linear;  // of the segment that arrives at this key
};

// One property of one entity. `path` names the target from the animator's entity: empty
// (or ".") for that entity, "Panel/Title" for the child "Title" of its child "Panel".
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Alpha;
    std::vector<Keyframe> keys;  // in time order

    // Before the first key its value, after the last key the last value.
    TrackValue Sample(double time) const;
};

// A named piece of animation: tracks over `duration` seconds, played once (holding the
// last values) or looped. Clips are plain data, shared between the animators that play
// them.
class AnimationClip {
  public:
    AnimationClip(std::string name, double duration, bool loop = false);

    const std::string& Name() const { return name_; }
    double Duration() const { return duration_; }

    // Adds a track; the keys are put in time order. A value that does not fit the property
    // (a colour for a scale), or no keys at all, is logged and the track left out. A single
    // number for a scale means that scale on x and y; a point without z has z 0 (scale 1).
    AnimationClip& AddTrack(std::string path, AnimatedProperty property,
                            std::vector<Keyframe> keys);
    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }

    // The time within the clip after playing for `time` seconds: wrapped when it loops,
    // else held at the end.
    double LocalTime(double time) const;

  private:
    std::string name_;
    double duration_;
    bool loop_;
    std::vector<AnimationTrack> tracks_;
};

}  // namespace engine
