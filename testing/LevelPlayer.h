#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Block.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/sequence/Sequence.h"
#include "gadgets/IFloorPad.h"

namespace glissade {

class Bot;
class DraggableBlock;
class ItemMoveManager;
class LevelManager;

// A layout check's verdict: ok when nothing was found, else one line per finding.
struct CheckResult {
    bool ok = true;
    std::string text;
};

// What the level testers share: the wait for a move to end, the blocks and bots of the
// loaded level, and the checks of its layout. The testers live on an entity that survives
// scene loads and look at whatever level is loaded; nothing of it is kept between calls,
// since every load replaces every block, but the turn manager, found once a scene.
class LevelPlayer : public engine::Component {
  public:
    // The catalogue in which the replay tester looks recordings' levels up.
    std::shared_ptr<const glissade::LevelManager> LevelManager;

    // Game seconds between two looks at the turn manager, and how many looks before the
    // wait gives up (about five seconds: far longer than any move the levels hold).
    static constexpr double kPollSeconds = 0.1;
    static constexpr int kMostPolls = 50;
    // A freshly loaded level is given this long to settle before it is played.
    static constexpr double kLoadSeconds = 1.0;

    // Ends once the turn manager is idle or the level complete, or after the polls run out
    // with the turn still running; callers look at Busy themselves.
    engine::Sequence WaitForEndOfMove();
    // The loaded level's turn manager; none outside a level.
    ItemMoveManager* TurnManager() const;

    std::vector<DraggableBlock*> DraggableBlocks() const;
    std::vector<Bot*> Bots() const;

    CheckResult CheckNoBlocksOverlap() const;
    CheckResult CheckAllBlocksAlignedCorrectly() const {
        return CheckAllObjectsAlignedCorrectly<Block>();
    }
    CheckResult CheckAllPadsAlignedCorrectly() const {
        return CheckAllObjectsAlignedCorrectly<IFloorPad>();
    }
    // Every logic component on an entity that carries a T must stand on a square centre.
    template <class T>
    CheckResult CheckAllObjectsAlignedCorrectly() const {
        return CheckAligned([](const engine::Entity& e) { return e.GetComponent<T>() != nullptr; });
    }

    // Text forms of the reports: "(x, y, z)" with one decimal each, "True"/"False", and a
    // component as "entity name (Kind)".
    static std::string VectorText(engine::Vec3 v);
    static std::string BoolText(bool value) { return value ? "True" : "False"; }
    static std::string ComponentText(const engine::Component& component);
    // Whether the component carries logic, as opposed to the engine's colliders, bodies,
    // renderers, tilemaps and layout rectangles, which sit wherever their logic puts them.
    static bool IsBehaviour(const engine::Component& component);

  private:
    CheckResult CheckAligned(const std::function<bool(const engine::Entity&)>& carries) const;

    mutable engine::Handle<ItemMoveManager> turnManager_;
    mutable std::uint64_t turnManagerScene_ = 0;  // the engine's SceneLoads() it was found in
};

}  // namespace glissade
