#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/IUnlockProgressDisplay.h"

namespace glissade {

class GameSession;

struct GadgetProgress;

// The home screen's line about the next gadget: its icon and the stars won towards it
// ("4/5"), and under them what the two mean ("1 more star unlocks this gadget"), so that a
// new player reads the line. Shown once, at creation; it does not animate.
class UnlockProgressLevelMenu : public engine::ComponentBase<UnlockProgressLevelMenu>,
                                public IUnlockProgressDisplay {
  public:
    std::shared_ptr<GameSession> session;
    engine::Handle<engine::UIImage> AchievementCurrentGadget;
    engine::Handle<engine::UIText> AchievementLabel;
    engine::Handle<engine::UIText> AchievementCaption;

    // The words under the count: the stars still to win, or that the gadget (or every
    // gadget) is unlocked.
    static std::string CaptionFor(const GadgetProgress& progress, bool everyGadgetUnlocked);

    // Shows the progress as it is now; there is no star of a completion to hold back here.
    void ShowValue();
    void ShowValue(bool newStarAwarded) override;
    // Nothing to move on: the line is always shown as it is.
    void AnimateToNewValue() override {}

    void OnCreate() override { ShowValue(); }
    void RemapReferences(engine::ReferenceRemap& remap) override;
};

}  // namespace glissade
