#pragma once

namespace glissade {

// The player's preferences, kept apart from progress so that a reset keeps them.
struct UserSettings {
    bool SoundOn = true;
    bool ReviewRequested = false;
    friend bool operator==(const UserSettings&, const UserSettings&) = default;
};

}  // namespace glissade
