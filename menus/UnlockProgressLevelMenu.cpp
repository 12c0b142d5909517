/*
 * Shows progress towards the current gadget on the level menu as an icon, a count and a caption.
 * Without a session, a catalogue or a current gadget, the display keeps what it had.
 */
#include "menus/UnlockProgressLevelMenu.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "progress/AchievementManager.h"
#include "progress/GameSession.h"

namespace glissade {

void UnlockProgressLevelMenu::RemapReferences(engine::ReferenceRemap& remap) {
    remap(AchievementCurrentGadget);
    remap(AchievementLabel);
    remap(AchievementCaption);
}

// Checked from the most final case down, so holding all gadgets wins over the counts. Progress of
// 3 out of 5 gives "2 more stars unlock this gadget", and 4 out of 5 takes the singular wording.
std::string UnlockProgressLevelMenu::CaptionFor(const GadgetProgress& progress,
                                                bool everyGadgetUnlocked) {
    if (everyGadgetUnlocked)
        return "Every gadget unlocked";
    const int toGo = progress.denominator - progress.numerator;
    if (toGo <= 0)
        return "Gadget unlocked";
    if (toGo == 1)
        return "1 more star unlocks this gadget";
    return fmt::format("{0} more stars unlock this gadget", toGo);
}

// The flag is ignored: the count shown includes a new star as soon as the session does.
void UnlockProgressLevelMenu::ShowValue(bool /*newStarAwarded*/) {
    ShowValue();
}

void UnlockProgressLevelMenu::ShowValue() {
    engine::log::Debug("UnlockProgressLevelMenu ShowValue");
    if (!session || !session->HasCatalogue())
        return;
    const GadgetProgress progress = session->UnlockProgressCurrent();
    if (!progress.current)
        return;  // a catalogue without gadgets
    if (engine::UIImage* icon = AchievementCurrentGadget.Get())
        icon->picture = progress.current->sprite;
    if (engine::UIText* label = AchievementLabel.Get())
        label->text = fmt::format("{0}/{1}", progress.numerator, progress.denominator);
    if (engine::UIText* caption = AchievementCaption.Get()) {
        // Without an achievement manager the caption falls back to the counts.
        const auto& achievements = session->Catalogue().achievementManager;
        caption->text =
            CaptionFor(progress, achievements && achievements->EveryAchievementUnlocked(
                                                     session->SaveGame().LevelsCompleted()));
    }
}

}  // namespace glissade
