#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "core/Block.h"
#include "core/model/Board.h"
#include "core/model/BoardRules.h"
#include "core/model/Solver.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIButton.h"

namespace glissade {

class ItemMoveManager;
class LevelControls;
class SceneManager;

// Hints: on the hint button or the H key, the next move of a shortest solution from the
// position as it stands, shown as a pulsing arrow on the block in the highlight colour until
// the player moves or a few seconds pass. The search runs on a worker thread of its own and
// never holds up a frame; its answer is taken up in the frame update. A position the search
// proves lost brings up the controls' notice; one too large to search in time gets a short
// "no hint" line. The same searches tell the controls, through SearchSolvability, whether a
// zap or a spent count has cost the level.
//
// The level's builder hands over the board model's layout and the function that reads the
// scene's position, so that this layer never reads level files. The worker only ever sees
// its own copies: the layout (shared, never changed) and one board.
class LevelHints : public engine::ComponentBase<LevelHints> {
  public:
    // The scene's position as a board, with the scene's block behind each of its blocks.
    struct Position {
        model::Board board;
        std::vector<engine::Handle<Block>> blocks;  // blocks[i] stands for board.blocks[i]
    };
    using PositionReader = std::function<std::optional<Position>(const engine::Scene&)>;

    enum class Verdict : std::uint8_t {
        Pending,   // the search is under way
        Solvable,  // a solution was found, or the search gave up (so nothing is proven)
        Lost,      // no sequence of moves solves the level from here
    };

    static constexpr const char* kNoHintText = "No hint here - too many ways to try";
    // How long an arrow stays, and one of its pulses, in frame ticks.
    static constexpr int kArrowFrames = 5 * 60;
    static constexpr int kPulseFrames = 48;
    // A search gives up after this many positions (about half a second's work on a desktop;
    // every shipped level has a few thousand at most), so a huge level answers "no hint"
    // rather than working on.
    static constexpr std::size_t kMostStates = 200'000;
    // Where no worker thread can be had and the search holds up the frame it is asked in,
    // it gives up sooner: a few thousand positions, the largest shipped level's, take a
    // few milliseconds.
    static constexpr std::size_t kMostStatesInFrame = 20'000;

    LevelHints() = default;
    // A copy takes the settings and starts with no search, no arrow and a memory of its own.
    LevelHints(const LevelHints& other)
        : ComponentBase(other),
          layout(other.layout),
          readPosition(other.readPosition),
          limits(other.limits),
          hintButton(other.hintButton),
          sceneManager(other.sceneManager),
          itemMoveManager(other.itemMoveManager),
          levelControls(other.levelControls) {}
    LevelHints& operator=(const LevelHints&) = delete;

    std::shared_ptr<const model::Layout> layout;
    PositionReader readPosition;
    model::SolveLimits limits{kMostStates};
    engine::Handle<engine::UIButton> hintButton;
    // Set by the scene's builder: the level controller (no hint once the level is solved),
    // the turn manager (a hint only between turns) and the controls that show its notes.
    engine::Handle<const SceneManager> sceneManager;
    engine::Handle<ItemMoveManager> itemMoveManager;
    engine::Handle<LevelControls> levelControls;

    // Asks for the next move from the position as it stands; returns at once. Between
    // turns only: while a block moves, or once the level is solved, it does nothing.
    void RequestHint();
    // Asks whether the position as it stands can still be solved, without showing a hint.
    // Gives the ticket to ask VerdictFor with, or 0 when there is nothing to search (no
    // model of the level, or a turn under way).
    std::uint64_t RequestJudgement();
    // The verdict of the request with this ticket or of a later one (a position after it).
    Verdict VerdictFor(std::uint64_t ticket) const;

    bool Searching() const { return search_.has_value(); }
    // Waits for every search asked for so far and takes up their answers, as the frame
    // update would: for headless tests and tools, never for the game's own frames.
    void FinishSearches();
    // Waits until the worker has answered the search under way, and takes nothing up: the
    // next frame update does. For tests, never for the game's own frames.
    void WaitForAnswer() const;

    // The hint on show: the block and the direction on the map, none when no arrow is up.
    Block* HintedBlock() const { return hintedBlock_.Get(); }
    std::optional<int> HintedDirection() const;
    engine::Entity* Arrow() const { return arrow_.Get(); }

    void OnCreate() override;
    void OnFrameTick() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    struct Request {
        std::uint64_t ticket = 0;
        Position position;
        bool showHint = false;
    };
    struct Search {
        Request request;
        std::future<model::Solution> answer;
    };

    std::optional<Position> CurrentPosition() const;
    std::uint64_t Ask(bool showHint);
    void Launch(Request request);
    // The answer of the search under way, once the worker has given it.
    void TakeUpAnswer();
    void TakeUp(const Request& request, const model::Solution& solution);
    bool StillCurrent(const Position& position) const;
    void ShowArrow(Block& block, int direction);
    void RemoveArrow();
    void Animate();

    std::uint64_t hintToken_ = 0;
    // The searcher's memory, one per level scene. Only the worker of the one search under
    // way uses it; the worker holds it too, so a scene left mid-search leaves it in use.
    std::shared_ptr<model::Solver> solver_ = std::make_shared<model::Solver>();
    std::optional<Search> search_;
    std::optional<Request> queued_;  // the latest request made while a search runs
    std::uint64_t nextTicket_ = 1;
    std::uint64_t verdictTicket_ = 0;  // the latest request answered
    Verdict verdict_ = Verdict::Solvable;

    engine::Handle<engine::Entity> arrow_;
    engine::Handle<Block> hintedBlock_;
    int hintedDirection_ = 0;
    int hintMoveCount_ = 0;  // the move count the hint was found for
    int arrowFrame_ = 0;
};

}  // namespace glissade
