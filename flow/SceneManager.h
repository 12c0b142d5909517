#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/ILevelCompletion.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/sequence/Sequence.h"
#include "flow/BuildIndex.h"
#include "progress/SceneReference.h"
#include "theme/ColorScheme.h"
#include "theme/ColorSchemeManager.h"
#include "theme/IColorSchemeSource.h"
#include "theme/ILevelIndexSource.h"

namespace glissade {

class GameSession;
class IGeneratedPlay;
class IReportSender;
class ItemMoveManager;
class LevelCompletionDialog;
class ReviewRequester;

// The level scene controller: knows which level the scene is, starts it, and runs what
// happens when it is left: the visit and the first completion go into the save game,
// the targets burst, the completion is announced, and the scene goes back to the level
// select grid, starts again or goes on to the next level. It also gives the level's
// colours to everything that shows them. One per level scene.
class SceneManager : public engine::ComponentBase<SceneManager>,
                     public IColorSchemeSource,
                     public ILevelCompletion,
                     public ILevelIndexSource {
  public:
    // How long the way out of a level takes before the next scene loads.
    static constexpr double kTransitionOutSeconds = 0.5;

    std::shared_ptr<const SceneReference> sceneReference;
    std::shared_ptr<const ColorSchemeManager> colorSchemeManager;
    // The player's session: the save game the visit goes into and the catalogue the next
    // level comes from. A scene without one (a bare test scene) records nothing.
    std::shared_ptr<GameSession> session;
    // A level made for this session (the daily puzzle, the endless run): its results go
    // there, not into the save game or the bests. None for the catalogue's levels.
    std::shared_ptr<IGeneratedPlay> generatedPlay;
    // Where the statistics export goes; none sends nothing.
    std::shared_ptr<IReportSender> reportSender;
    // Spawned on every target when the level is solved.
    engine::Template endOfLevelParticleSystem;
    // Where leaving the level goes: the home screen, or the editor for the board it plays.
    int leaveBuildIndex = kHomeBuildIndex;
    // Shown when the level is solved; a scene without one only announces it.
    engine::Handle<LevelCompletionDialog> levelCompletionDialog;
    // Told of every successful completion.
    engine::Handle<glissade::ReviewRequester> ReviewRequester;
    // The level's turn manager, reset at the start and heard for the completion; none in a
    // menu scene.
    engine::Handle<ItemMoveManager> itemMoveManager;

    // Raised at the end of the frame in which the level was solved and saved, with
    // whether the solution won a new star: the completion sound and dialog follow it.
    engine::Event<bool> CompletionShown;

    // The level's colours, looked up on every read. Throws std::out_of_range when the
    // level names a scheme the list does not have.
    const glissade::ColorScheme& ColorScheme() const override;
    const glissade::ColorScheme* FindColorScheme() const override;
    // The level's place in the session's level list; none without a session, catalogue
    // or level, or for a level the list does not hold.
    std::optional<int> LevelIndex() const override;

    // Solved (true, from the turn manager) or left unsolved (false, the back control).
    void LevelCompleted(bool success);
    void LevelRestart();
    void GoToNextUnlockedLevel();
    // Records the solve's moves among the player's bests (a file that cannot be written is
    // logged), the first completion, and the visit's time unless it is recorded already (the
    // final level, which ends in its cut scene, comes here alone); gives whether it won a new
    // star. A save game that cannot be written throws, and the rest of the completion does
    // not happen.
    bool SaveSceneCompleted() override;
    // The moves this solve counts: the player's, and the one under way when the level was
    // reached in the middle of it.
    int CompletionMoveCount() const;
    engine::Sequence LoadSceneCoroutine(SceneReference level);
    engine::Sequence SendDifficultyTrackingData();

    // Whether the level was solved in this visit.
    bool Completed() const { return completed_; }
    // The undo control asks; whoever can replay the level (the game's loop) takes it.
    void RequestUndo() { undoRequested_ = true; }
    bool TakeUndoRequest() {
        const bool requested = undoRequested_;
        undoRequested_ = false;
        return requested;
    }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    engine::Sequence LevelCompletedCoroutine(bool newStarAwarded);
    // One of the completion chimes, unless the player has switched sound off.
    void PlayRandomTada();
    // Leaves for the scene: the transition starts and, after half a second (or, for a
    // level load, once it has finished), the scene loads.
    engine::Sequence LeaveCoroutine(int buildIndex, bool waitForTransition = false);
    void RecordVisit();
    engine::Sequence GeneratedNextCoroutine();
    void SaveBest();

    std::uint64_t completedToken_ = 0;
    bool completed_ = false;
    bool visitRecorded_ = false;  // by a completion or a leave; a restart records again
    bool leaving_ = false;
    bool undoRequested_ = false;
    bool generatedSolved_ = false;
    bool nextAsked_ = false;  // a generated level's Next, waiting for the level to be made
};

}  // namespace glissade
