/*
 * Scans the ascending star thresholds from the front to tell whether a gadget is unlocked and how
 * far along the next one is.
 */
#include "progress/AchievementManager.h"

namespace glissade {

bool AchievementManager::AchievementUnlocked(PuzzleGadget gadget, int stars) const {
    for (const Achievement& a : Achievements) {
        if (a.gadget == gadget)
            return a.starsRequired <= stars;
    }
    return false;  // a gadget without an entry never unlocks
}

GadgetProgress AchievementManager::UnlockProgressFor(int stars) const {
    int previous = 0;
    for (const Achievement& a : Achievements) {
        // Strictly greater, so reaching a threshold shows a full bar first: with thresholds 5, 12
        // and 20, 12 stars give 7 of 7 and 13 give 1 of 8.
        if (stars > a.starsRequired) {
            previous = a.starsRequired;
            continue;
        }
        return {&a, stars - previous, a.starsRequired - previous};
    }
    if (Achievements.size() < 2)
        return {Achievements.empty() ? nullptr : &Achievements.back(), 0, 0};
    // Past every threshold, the last gadget stays shown as complete.
    const Achievement& last = Achievements.back();
    const Achievement& second = Achievements[Achievements.size() - 2];
    const int d = last.starsRequired - second.starsRequired;
    return {&last, d, d};
}

}  // namespace glissade
