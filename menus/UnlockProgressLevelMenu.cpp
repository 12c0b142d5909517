/*
 * Fills the gadget line from the session's current unlock progress. Both forms of ShowValue end in
 * the same code, which writes the sprite and the count into whichever widgets their handles still
 * reach.
 */
#include "menus/UnlockProgressLevelMenu.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "progress/GameSession.h"

namespace glissade {

void UnlockProgressLevelMenu::RemapReferences(engine::ReferenceRemap& remap) {
    remap(AchievementCurrentGadget);
    remap(AchievementLabel);
}

void UnlockProgressLevelMenu::ShowValue(bool /*newStarAwarded*/) {
    ShowValue();
}

void UnlockProgressLevelMenu::ShowValue() {
    engine::log::Debug("UnlockProgressLevelMenu ShowValue");
    // Without a session or a catalogue the widgets keep what the scene gave them.
    if (!session || !session->HasCatalogue())
        return;
    const GadgetProgress progress = session->UnlockProgressCurrent();
    if (!progress.current)
        return;  // a catalogue without gadgets
    if (engine::UIImage* icon = AchievementCurrentGadget.Get())
        icon->picture = progress.current->sprite;
    if (engine::UIText* label = AchievementLabel.Get())
        label->text = fmt::format("{0}/{1}", progress.numerator, progress.denominator);
}

}  // namespace glissade
