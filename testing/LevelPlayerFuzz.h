#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sequence/Sequence.h"
#include "progress/SceneReference.h"
#include "testing/LevelPlayer.h"

namespace glissade {

class Block;
class DraggableBlock;
class ITestController;
class LevelRecorder;

// Plays a level with random moves, a fixed number of them, and checks after each that the
// layout still holds: no blocks overlapping, off their squares or inside walls, no count
// lost by a block that did not move, and every move coming to an end. A block carried
// back and forth between two vortices for ever is no fault: it is charged to the budget
// and cleared by loading the level again, as is a completed level or one with no
// draggable block left. The first problem ends the test.
class LevelPlayerFuzz : public engine::ComponentBase<LevelPlayerFuzz, LevelPlayer> {
  public:
    // The recorder the levels' turn managers record into; its record of the attempt is
    // mailed on a problem (outside canary runs). May be empty.
    std::shared_ptr<glissade::LevelRecorder> LevelRecorder;
    int MoveCount = 50;
    bool isCanaryTest = false;
    // The eight directions, from right counter-clockwise; the rules' flags in this order.
    static constexpr std::array<engine::Vec3, 8> allMoveDirections{{
        {1, 0, 0},
        {1, 1, 0},
        {0, 1, 0},
        {-1, 1, 0},
        {-1, 0, 0},
        {-1, -1, 0},
        {0, -1, 0},
        {1, -1, 0},
    }};

    // Tests one level: `followRules` keeps to the moves a player could make (the rulebook
    // of core/MoveRules), otherwise any block goes any of the eight ways. Reports to
    // `controller`, which must outlive the sequence, and always ends with exactly one
    // TestCompleted.
    engine::Sequence TestLevel(ITestController& controller, SceneReference sceneReference,
                               bool followRules, bool isCanaryTest);
    // Starts loading the level and gives it a second to settle.
    engine::Sequence LoadLevel(const SceneReference& sceneReference);

    // "Fuzz: problem with level '...' followRules: True description: ...".
    static std::string ProblemText(const SceneReference& sceneReference, bool followRules,
                                   const std::string& description);
    // Whether the block stands on the line between the two pads of a vortex pair.
    bool BlockIsInInfiniteLoop(const Block& block) const;
    // The directions the block may be moved in now: with the rules, those the player's
    // drag could make (none for a block that may not move); without, all eight.
    std::vector<engine::Vec3> CandidateDirections(const DraggableBlock& block,
                                                  bool followRules) const;

  private:
    void LogProblem(ITestController& controller, const SceneReference& sceneReference,
                    bool followRules, const std::string& description);
};

}  // namespace glissade
