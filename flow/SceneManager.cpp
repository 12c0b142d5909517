#include "flow/SceneManager.h"

#include "core/GameSounds.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "flow/BuildIndex.h"
#include "flow/IGeneratedPlay.h"
#include "flow/LevelCompletionDialog.h"
#include "flow/ReviewRequester.h"
#include "flow/SceneTransition.h"
#include "flow/TestHarnessMarker.h"
#include "gadgets/FloorTarget.h"
#include "progress/GameSession.h"
#include "progress/IReportSender.h"

namespace glissade {

const ColorScheme* SceneManager::FindColorScheme() const {
    if (!colorSchemeManager || !sceneReference)
        return nullptr;
    // A negative index turns into a huge unsigned one here, so the single range check below
    // rejects it too: -1 gives null, as does 6 in a list of six.
    const auto index = static_cast<std::size_t>(sceneReference->colorSchemeIndex);
    const auto& schemes = colorSchemeManager->colorSchemes;
    return index < schemes.size() ? &schemes[index] : nullptr;
}

const ColorScheme& SceneManager::ColorScheme() const {
    // Inside the class the plain name ColorScheme means this method, so the type has to be written
    // with its namespace.
    if (const glissade::ColorScheme* scheme = FindColorScheme())
        return *scheme;
    throw std::out_of_range(
        "level controller has no colour schemes, no level, or no scheme "
        "of the level's index");
}

// Looks the level up by guid, so neither its name nor its build index has to match the catalogue.
std::optional<int> SceneManager::LevelIndex() const {
    if (!session || !session->HasCatalogue() || !sceneReference)
        return std::nullopt;
    const auto& indexes = session->Catalogue().LevelIndexes();
    const auto it = indexes.find(sceneReference->guid);
    return it == indexes.end() ? std::nullopt : std::optional<int>(it->second);
}

void SceneManager::OnCreate() {
    if (auto* moves = itemMoveManager.Get())
        completedToken_ = moves->LevelCompleted.Subscribe([this] { LevelCompleted(true); });
}

void SceneManager::OnStart() {
    auto* moves = itemMoveManager.Get();
    if (moves && sceneReference)
        moves->Reset(*sceneReference);
    if (!session || !sceneReference)
        return;
    // A generated level is none of the catalogue's: nothing of it goes into the save game.
    if (!generatedPlay)
        session->LevelPlayed(sceneReference->guid);
    if (auto carried = session->TakeCarriedVisit(sceneReference->guid)) {
        // The same visit, replayed into a fresh scene: no new start, the same clock.
        if (moves)
            moves->ResumeVisit(carried->started);
        return;
    }
    if (!generatedPlay)
        session->SaveGame().LevelStarted(*sceneReference);
}

void SceneManager::OnDestroy() {
    if (auto* moves = itemMoveManager.Get())
        moves->LevelCompleted.Unsubscribe(completedToken_);
}

void SceneManager::RecordVisit() {
    visitRecorded_ = true;
    const ItemMoveManager* moves = itemMoveManager.Get();
    if (session && sceneReference && moves && !generatedPlay)
        session->SaveGame().LevelExited(*sceneReference, moves->SecondsSinceReset());
}

void SceneManager::LevelCompleted(bool success) {
    if (leaving_) {
        // On the way out the visit is over and recorded: a second press of Back (or the back
        // key) within the leave does nothing. A goal reached in that half second still wins
        // its star.
        if (success) {
            try {
                SaveSceneCompleted();
            } catch (const std::exception& e) {
                engine::log::Error("the completion of {} could not be saved: {}",
                                   sceneReference ? sceneReference->levelName : "?", e.what());
            }
        }
        return;
    }
    const ItemMoveManager* moves = itemMoveManager.Get();
    const int count = moves ? moves->MoveCount() : 0;
    engine::log::Info("level {} {} after {} move{}",
                      sceneReference ? sceneReference->levelName : "?",
                      success ? "completed" : "left", count, count == 1 ? "" : "s");
    if (!success) {
        // Leaving after the completion (the dialog's Levels, Back while it is up, or Back
        // during the final level's cut scene): the completion has recorded this visit.
        if (!visitRecorded_)
            RecordVisit();
        if (generatedPlay)
            generatedPlay->Left();
        StartSequence(LeaveCoroutine(leaveBuildIndex));
        return;
    }
    RecordVisit();
    completed_ = true;
    if (endOfLevelParticleSystem) {
        for (FloorTarget* target : GetScene().FindObjectsOfType<FloorTarget>()) {
            GetScene().Instantiate(endOfLevelParticleSystem, "End Of Level Effect",
                                   &target->GetEntity());
        }
    }
    bool newStarAwarded = false;
    try {
        newStarAwarded = SaveSceneCompleted();
    } catch (const std::exception& e) {
        // The level is solved all the same; the player hears of it and may go on.
        engine::log::Error("the completion of {} could not be saved: {}",
                           sceneReference ? sceneReference->levelName : "?", e.what());
    }
    StartSequence(LevelCompletedCoroutine(newStarAwarded));
    if (glissade::ReviewRequester* review = ReviewRequester.Get())
        review->LevelCompleted();
}

bool SceneManager::SaveSceneCompleted() {
    if (generatedPlay) {
        // Counted once, however the solve is reached.
        if (!generatedSolved_) {
            generatedSolved_ = true;
            visitRecorded_ = true;
            generatedPlay->Solved(CompletionMoveCount());
        }
        return false;
    }
    StartSequence(SendDifficultyTrackingData());
    if (!session || !sceneReference)
        return false;
    // The final level ends in its cut scene and the credits, never through this
    // controller's ways out: its visit ends here, where it is solved, and the log says so as
    // it does for every other level.
    if (!visitRecorded_) {
        const int count = CompletionMoveCount();
        engine::log::Info("level {} completed after {} move{}", sceneReference->levelName, count,
                          count == 1 ? "" : "s");
        RecordVisit();
    }
    SaveBest();
    SaveGameFile& save = session->SaveGame();
    if (save.IsLevelCompleted(*sceneReference))
        return false;
    const ItemMoveManager* moves = itemMoveManager.Get();
    save.LevelCompleted(*sceneReference, CompletionMoveCount(),
                        moves ? moves->SecondsSinceReset() : 0);
    return true;
}

int SceneManager::CompletionMoveCount() const {
    const ItemMoveManager* moves = itemMoveManager.Get();
    // Reached in the middle of a move (the final level's final piece), the level counts that
    // move as the goal's completion does.
    return moves ? moves->MoveCount() + (moves->Busy() && !moves->IsLevelComplete() ? 1 : 0) : 0;
}

void SceneManager::SaveBest() {
    if (!session || !sceneReference)
        return;
    try {
        session->Bests().RecordCompletion(sceneReference->guid, CompletionMoveCount());
    } catch (const std::exception& e) {
        engine::log::Error("the best result of {} could not be saved: {}",
                           sceneReference->levelName, e.what());
    }
}

engine::Sequence SceneManager::LevelCompletedCoroutine(bool newStarAwarded) {
    // The wait lets LevelCompleted finish first. The event is raised last, after the sound and the
    // dialog, and also when the scene has no dialog.
    co_await engine::EndOfFrame();
    PlayRandomTada();
    if (LevelCompletionDialog* dialog = levelCompletionDialog.Get(); dialog && sceneReference)
        dialog->Show(newStarAwarded, *sceneReference);
    CompletionShown.Raise(newStarAwarded);
}

void SceneManager::PlayRandomTada() {
    // A scene without a session has no settings to ask, so the sound plays there.
    if (session && !session->Settings().SoundOn)
        return;
    sounds::Play(*this, sounds::PickCompletionSound(GetEngine().GetRandom()));
}

engine::Sequence SceneManager::SendDifficultyTrackingData() {
    co_await engine::EndOfFrame();
    // Under the test harness the levels are the harness's: nothing of them is sent.
    if (GetScene().FindObjectOfType<TestHarnessMarker>())
        co_return;
    // The player may have turned the statistics off in Settings: then nothing is sent.
    if (reportSender && session && session->Preferences().shareStatistics)
        reportSender->SendToServer(session->SaveGame().CSV());
}

engine::Sequence SceneManager::LeaveCoroutine(int buildIndex, bool waitForTransition) {
    if (leaving_)
        co_return;  // one way out at a time
    leaving_ = true;
    // The cover comes up while the scene waits; a level load waits for the whole of it.
    if (waitForTransition) {
        co_await SceneTransition::TransitionOutCoroutine(GetScene());
    } else {
        StartSequence(SceneTransition::TransitionOutCoroutine(GetScene()));
        co_await engine::Seconds(kTransitionOutSeconds);
    }
    if (GetEngine().HasScene(buildIndex)) {
        // The scene goes at the end of the frame; until then this one stays on its way out.
        GetEngine().LoadScene(buildIndex);
    } else {
        engine::log::Warning("no scene {} to go to", buildIndex);
        leaving_ = false;
    }
}

void SceneManager::LevelRestart() {
    if (leaving_)
        return;  // one way out, and one record of the visit
    // A restart after the completion records the visit a second time, from the same start.
    RecordVisit();
    if (generatedPlay && !generatedPlay->Restarted()) {
        StartSequence(LeaveCoroutine(kHomeBuildIndex));
        return;
    }
    if (sceneReference)
        StartSequence(LeaveCoroutine(sceneReference->levelSceneBuildIndex));
}

void SceneManager::GoToNextUnlockedLevel() {
    if (!sceneReference)
        return;
    if (generatedPlay) {
        StartSequence(GeneratedNextCoroutine());
        return;
    }
    const SceneReference* next = nullptr;
    try {
        if (session && session->HasCatalogue())
            next = session->NextUnlockedLevel(*sceneReference);
    } catch (const std::out_of_range&) {
        // A level the catalogue does not list (a level file opened by path) has no next.
    }
    StartSequence(LoadSceneCoroutine(next ? *next : *sceneReference));
}

engine::Sequence SceneManager::GeneratedNextCoroutine() {
    if (leaving_ || nextAsked_)
        co_return;  // one way on: a second tap while the next level is made does nothing
    nextAsked_ = true;
    const std::shared_ptr<IGeneratedPlay> play = generatedPlay;
    if (!play->HasNext()) {
        co_await LeaveCoroutine(kHomeBuildIndex, true);
        co_return;
    }
    // Made while this level was played; should it still be in the making, the dialog
    // stays up until it is.
    // The test holds no share of its own: g++ 12 can destroy a lambda made in a co_await
    // twice, which would take one share too many (`play` keeps it alive meanwhile).
    const IGeneratedPlay* const making = play.get();
    co_await engine::Until([making] { return making->NextReady(); });
    co_await LeaveCoroutine(play->TakeNext(), true);
}

// Takes the level by value, so the coroutine holds its own copy while it is suspended, whatever
// becomes of the caller's reference.
engine::Sequence SceneManager::LoadSceneCoroutine(SceneReference level) {
    co_await LeaveCoroutine(level.levelSceneBuildIndex, true);
}

}  // namespace glissade
