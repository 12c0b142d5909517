#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace glissade::sounds {

// The clips the game asks for by name. Content makes them at start-up under these names
// (content/sounds); a name without a clip plays nothing.
inline constexpr const char* kBlockSettle = "block-settle";
// A flick that moved nothing: softer and higher than the settle, a knuckle on wood.
inline constexpr const char* kBlockKnock = "block-knock";
inline constexpr const char* kZap = "zap";
inline constexpr const char* kVortex = "vortex";
inline constexpr const char* kClone = "clone";
inline constexpr const char* kMerge = "merge";
inline constexpr const char* kButtonTap = "button-tap";

// The completion chimes are "tada-1" to "tada-N"; one at random keeps a run of solved
// levels from sounding mechanical.
inline constexpr int kCompletionSoundCount = 4;

inline std::string CompletionSound(int number) {
    return "tada-" + std::to_string(number);
}

inline std::string PickCompletionSound(engine::Random& random) {
    return CompletionSound(1 + static_cast<int>(random.Index(kCompletionSoundCount)));
}

// Asks the component's engine to play the clip; nothing happens while it is muted.
inline void Play(const engine::Component& from, const std::string& clip, float volume = 1) {
    from.GetEngine().SoundRequests().Play(clip, volume);
}

// The phone's buzz, where it has one: short when a block comes to rest, longer on a zap.
inline constexpr int kSettleBuzzMs = 12;
inline constexpr int kZapBuzzMs = 70;

inline void Buzz(const engine::Component& from, int milliseconds) {
    from.GetEngine().Platform().Vibrate(milliseconds);
}

}  // namespace glissade::sounds
