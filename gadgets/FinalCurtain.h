#pragma once

#include "core/Block.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/sequence/Sequence.h"

namespace glissade {

// The end of the final level, brought in by its cut scene: its entity starts inactive,
// and when the cut scene makes it active the curtain takes the player's block away,
// fades the curtain's zappers in and pushes the remaining blocks into them one by one,
// the one nearest the bottom edge of the board first, each after a short random wait.
// With no block left it opens the credits, through the menu component on its entity.
//
// Every push goes straight towards y = 0 (down, for any block on the board), so the
// final level has a zapper at the bottom of every column a block can stand in.
class FinalCurtain : public engine::ComponentBase<FinalCurtain> {
  public:
    static constexpr int kZapperFadeFrames = 30;
    static constexpr double kShortestWait = 0.5;
    static constexpr double kLongestWait = 1.5;

    // The player's block, removed when the curtain starts.
    engine::Handle<Block> DraggableBlock;
    // The level's cut-scene player, removed with it: the cut scene is over.
    engine::Handle<engine::TimelinePlayer> cutScenePlayer;

    int Index() const { return index; }

    void OnCreate() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    engine::Sequence KillBlocks();

    int index = 0;
};

}  // namespace glissade
