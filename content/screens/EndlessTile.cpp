/*
 * Each frame the tile refreshes its caption and, while open, asks for the endless level; a tap
 * starts the run and loads that level's scene.
 */
#include "content/screens/EndlessTile.h"

#include <fmt/format.h>

#include "content/GeneratedLevels.h"
#include "flow/BuildIndex.h"
#include "flow/SceneManager.h"
#include "progress/GameSession.h"

namespace glissade {

bool EndlessTile::Open() const {
    return session &&
           session->SaveGame().LevelsCompleted() >= kStagesBefore * LevelManager::levelsPerStage;
}

std::string EndlessTile::Status() const {
    // Open() is also false without a session, so past this check the session can be dereferenced.
    if (!Open())
        return fmt::format("After stage {}", kStagesBefore);
    const int best = session->Daily().EndlessBest();
    if (levels && !levels->EndlessReady() && !levels->Run())
        return "Making it...";
    return best > 0 ? fmt::format("Best run {}", best) : "How far?";
}

void EndlessTile::OnFrameTick() {
    if (Open() && levels)
        levels->WantEndless();
    if (engine::UIText* status = StatusText.Get())
        status->text = Status();
}

void EndlessTile::Tapped() {
    // StartEndlessRun() comes last, so a closed or already loading tile never starts a run.
    if (loading_ || !Open() || !levels || !levels->StartEndlessRun())
        return;
    if (glissade::SceneManager* controller = SceneManager.Get()) {
        // Set only once a load is certain to be requested; it then stays set, so further taps do
        // nothing.
        loading_ = true;
        StartSequence(controller->LoadSceneCoroutine(levels->EndlessLevel()->reference));
    }
}

}  // namespace glissade
