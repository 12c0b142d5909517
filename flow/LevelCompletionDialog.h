#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/Dialog.h"
#include "flow/IUnlockProgressDisplay.h"
#include "progress/SceneReference.h"
#include "theme/ColorSchemeManager.h"

namespace engine {
class Camera;
}

namespace glissade {

class GameSession;
class ItemMoveManager;
class SceneManager;

// The dialog of a solved level: a dimmed backdrop, a full-screen celebration, an entrance
// (the entrances take turns through a run), the level's completion message, the star, and
// the ways on: Next with a preview of the next level, restart with this level's. It waits
// hidden in every level scene for Show.
class LevelCompletionDialog : public engine::ComponentBase<LevelCompletionDialog>, public Dialog {
  public:
    // The names its animators are built with (the dialog's template) and fired by here;
    // a state a trigger leads to is named as the trigger.
    // The backdrop and the controls' shade wait hidden, then fade in.
    static constexpr const char* hiddenState = "Hidden";
    static constexpr const char* fadeInTrigger = "FadeIn";
    // The star waits, then is awarded, or shows as won before; the Next preview waits,
    // then comes in.
    static constexpr const char* waitingState = "Waiting";
    static constexpr const char* starAwardTrigger = "StarAward";
    static constexpr const char* starAwardedAlreadyTrigger = "StarAwardedAlready";
    static constexpr const char* completeTrigger = "Complete";
    // The dialog's own entrances, from hiddenState to activeState. Every trigger of its
    // animator is an entrance; Show takes them in turn.
    static constexpr const char* popInTrigger = "PopIn";
    static constexpr const char* settleInTrigger = "SettleIn";
    static constexpr const char* activeState = "Active";

    // The canvas the dialog's template builds it on, by which the page finds it.
    static constexpr const char* canvasName = "Completion Dialog Canvas";

    engine::Handle<engine::Animator> DialogBackground;         // gets fadeInTrigger
    engine::Handle<engine::Animator> ControlsShade;            // that too: the controls dim
    engine::Handle<engine::Animator> CongratulationsAnimator;  // starAward(edAlready)Trigger
    std::vector<engine::Template> CongratulationsBackgroundObjects;
    std::shared_ptr<const glissade::ColorSchemeManager> ColorSchemeManager;
    std::shared_ptr<GameSession> session;  // the catalogue and its messages
    engine::Handle<glissade::SceneManager> SceneManager;
    // Set by the scene's builder: the turn manager whose count the moves line shows, and
    // the camera the congratulations are placed by.
    engine::Handle<const ItemMoveManager> itemMoveManager;
    engine::Handle<const engine::Camera> camera;
    // The stage and gadget progress: shown as it was before a new star, then moved on.
    engine::Handle<IUnlockProgressDisplay> UnlockProgress;
    engine::Handle<engine::UIText> Message;
    // "Solved in 7 moves (par 5)": the moves the player took, against the level's par.
    engine::Handle<engine::UIText> MovesLine;
    // "Best 6 - par 5": the player's fewest moves for the level so far, this solve's too.
    engine::Handle<engine::UIText> BestLine;
    int Par = 0;  // moves in a shortest solution; 0 when the level file gives none
    engine::Handle<engine::UIImage> RestartPreview;
    engine::Handle<engine::UIImage> NextPreview;
    engine::Handle<engine::Animator> NextPreviewAnimator;  // gets completeTrigger
    engine::Handle<engine::UIImage> NextIconImage;

    void Show(bool newStarAwarded, const SceneReference& level);
    // "Solved in 1 move", "Solved in 7 moves (par 5)"; no par for 0.
    static std::string MovesText(int moves, int par);
    // "Best 6 - par 5", "Best 6" with no par for 0.
    static std::string BestText(int best, int par);
    void NextButtonTapped();
    void DialogPreActive() override;
    void DialogActive() override;

    bool NewStarAwarded() const { return newStarAwarded_; }
    // The entrance trigger the last Show set.
    const std::string& EntranceTrigger() const { return entranceTrigger_; }

    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    const SceneReference* NextLevel(const SceneReference& level) const;
    void MakeCongratulationsBackground();

    bool newStarAwarded_ = false;
    std::string entranceTrigger_;
};

}  // namespace glissade
