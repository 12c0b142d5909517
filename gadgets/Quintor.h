#pragma once

#include "core/ILevelCompletion.h"
#include "core/ItemMoveManager.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "gadgets/IFloorPad.h"

namespace glissade {

// The final level's last piece. The first block to reach its square completes the game:
// the completion is recorded at once, and the cut scene plays, which ends in the final
// curtain. It acts once per level load; the level is over from then on (the turn
// manager completes it without the usual dialog), so the player moves nothing more.
class Quintor : public engine::ComponentBase<Quintor>, public IFloorPad {
  public:
    // The level's cut-scene player.
    engine::Handle<engine::TimelinePlayer> cutScenePlayer;
    // Set by the scene's builder: what saves the level's completion, and the turn manager
    // that ends the level.
    engine::Handle<ILevelCompletion> levelCompletion;
    engine::Handle<ItemMoveManager> itemMoveManager;

    bool AlreadyRun() const { return alreadyRun; }

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void CutSceneStopped();

    bool alreadyRun = false;
};

}  // namespace glissade
