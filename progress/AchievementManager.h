#pragma once

#include <vector>

#include "progress/Achievement.h"

namespace glissade {

// Where the player stands on the way to the next gadget: `current` is the gadget being
// worked towards, `numerator` of `denominator` stars since the previous one.
struct GadgetProgress {
    const Achievement* current = nullptr;
    int numerator = 0;
    int denominator = 0;
};

// The star thresholds of the gadgets, one entry per gadget in gadget order, never
// decreasing, at least two entries.
struct AchievementManager {
    std::vector<Achievement> Achievements;

    // For a player holding `stars` (the session's save game knows how many).
    bool AchievementUnlocked(PuzzleGadget gadget, int stars) const;
    // Whether `stars` hold every gadget (the last threshold is reached); false without any.
    bool EveryAchievementUnlocked(int stars) const {
        return !Achievements.empty() && Achievements.back().starsRequired <= stars;
    }
    GadgetProgress UnlockProgressFor(int stars) const;
};

}  // namespace glissade
