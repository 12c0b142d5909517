#pragma once

#include <string>
#include <vector>

#include "engine/animation/Easing.h"
#include "engine/core/Math.h"

namespace engine {

// A cut scene as plain data: timed tracks over `duration` seconds of game time, played
// once by a TimelinePlayer. A track names its target by a binding, which the player maps
// to an entity of its scene, so one timeline can be played in any scene that binds it.
//
// Keys and cues are kept in time order. A keyed track (camera, alpha) starts from the
// value its target has when the timeline starts and moves to each key in turn, eased by
// the key's ease; after its last key it holds that value. A cue (text, sound, activation)
// happens once, in the first frame that reaches its time.

// A camera pose relative to the camera's own when the timeline starts: an offset of its
// position and a factor of its orthographic size, so that a camera fitted to any screen
// keeps its fit (a factor above 1 shows more of the world).
struct CameraKey {
    double time = 0;
    Vec2 offset{0, 0};
    float sizeFactor = 1;
    Ease ease = Ease::EaseInOut;  // of the segment that arrives at this key
};

// The alpha of every tinted component (sprite, image, text) of the bound entity and its
// children; red, green and blue stay as they are.
struct AlphaKey {
    double time = 0;
    float alpha = 1;
    Ease ease = Ease::Linear;
};

// A line shown on the bound text label: the label takes `text` at `time`, fades in over
// `fadeIn`, stays for `hold` and fades out over `fadeOut` (all seconds). Outside its cues
// the label is transparent.
struct TextCue {
    double time = 0;
    std::string text;
    double fadeIn = 0.5;
    double hold = 1.5;
    double fadeOut = 0.5;

    double End() const { return time + fadeIn + hold + fadeOut; }
};

// A sound clip played once, by name.
struct SoundCue {
    double time = 0;
    std::string clip;
    float volume = 1;
};

// The bound entity is set active (or inactive) from `time` on.
struct ActivationCue {
    double time = 0;
    bool active = true;
};

class Timeline {
  public:
    struct CameraTrack {
        std::string binding;
        std::vector<CameraKey> keys;
    };
    struct AlphaTrack {
        std::string binding;
        std::vector<AlphaKey> keys;
    };
    struct TextTrack {
        std::string binding;
        std::vector<TextCue> cues;
    };
    struct ActivationTrack {
        std::string binding;
        std::vector<ActivationCue> cues;
    };

    explicit Timeline(double duration);

    double Duration() const { return duration_; }

    Timeline& AddCameraTrack(std::string binding, std::vector<CameraKey> keys);
    Timeline& AddAlphaTrack(std::string binding, std::vector<AlphaKey> keys);
    Timeline& AddTextTrack(std::string binding, std::vector<TextCue> cues);
    Timeline& AddSoundTrack(std::vector<SoundCue> cues);
    Timeline& AddActivationTrack(std::string binding, std::vector<ActivationCue> cues);

    const std::vector<CameraTrack>& CameraTracks() const { return cameraTracks_; }
    const std::vector<AlphaTrack>& AlphaTracks() const { return alphaTracks_; }
    const std::vector<TextTrack>& TextTracks() const { return textTracks_; }
    const std::vector<SoundCue>& SoundCues() const { return soundCues_; }
    const std::vector<ActivationTrack>& ActivationTracks() const { return activationTracks_; }

    // A camera track's pose at `time`, from the pose (offset 0, factor 1) at time 0.
    static CameraKey SampleCamera(const std::vector<CameraKey>& keys, double time);
    // An alpha track's value at `time`, from `start` at time 0.
    static float SampleAlpha(const std::vector<AlphaKey>& keys, float start, double time);
    // A text track's alpha at `time`, and the cue that shows then (none between cues).
    static float SampleText(const std::vector<TextCue>& cues, double time,
                            const TextCue** showing = nullptr);

  private:
    double duration_;
    std::vector<CameraTrack> cameraTracks_;
    std::vector<AlphaTrack> alphaTracks_;
    std::vector<TextTrack> textTracks_;
    std::vector<SoundCue> soundCues_;
    std::vector<ActivationTrack> activationTracks_;
};

}  // namespace engine
