#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/IUnlockProgressDisplay.h"
#include "theme/ColorScheme.h"

namespace glissade {

class GameSession;

// The completion dialog's two progress lines: how many of the levels of this level's
// stage are solved, and how far the player is towards the next gadget. Shown as
// they were before a new star, then animated on; a full bar gives way to a "complete"
// line that the row's state machine celebrates (rowCompleteTrigger). Once every gadget
// is unlocked the gadget line says so and stays still.
class UnlockProgress : public engine::ComponentBase<UnlockProgress>, public IUnlockProgressDisplay {
  public:
    // A row's state machine (built by its template): it waits, and the trigger plays the
    // state of its name.
    static constexpr const char* rowWaitingState = "Waiting";
    static constexpr const char* rowCompleteTrigger = "Complete";

    // The catalogue, the achievements and the player's save game.
    std::shared_ptr<GameSession> session;

    engine::Handle<engine::Animator> StageProgressRow;
    engine::Handle<engine::UIImage> StageCompleteIcon;
    engine::Handle<engine::UIText> StageProgressText;
    engine::Handle<engine::ProgressBar> StageProgressBar;

    engine::Handle<engine::UIText> AchievementUnlockProgressText;

    // The look of a line that announces a completion: the face (bold or not), an outline
    // drawn around the letters, and the size in canvas units.
    bool ProgressCompleteBold = true;
    engine::TextOutline ProgressCompleteFontMaterial;
    float ProgressCompleteFontSize = 60;

    engine::Handle<engine::Animator> AchievementUnlockRow;
    engine::Handle<engine::UIImage> AchievementUnlockGadget;
    engine::Handle<engine::ProgressBar> AchievementUnlockProgressBar;

    void ShowValue(bool newStarAwarded) override;
    void AnimateToNewValue() override;

    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    struct StageCount {
        int stage = 0;
        int complete = 0;
        int levels = 0;  // the levels the stage holds
    };
    // This scene's level's stage and how many of its levels are solved; none in a scene
    // without a catalogued level.
    std::optional<StageCount> StageProgress() const;
    const ColorScheme* Scheme() const;
    void UseCompleteLook(engine::UIText& text, bool withMaterial) const;
    engine::Sequence StageComplete(int stage);
    engine::Sequence GadgetUnlocked();

    // Every gadget was unlocked before this visit's star: the gadget line shows that,
    // and no star after the last gadget's announces one.
    bool everyGadgetHeld_ = false;
};

}  // namespace glissade
