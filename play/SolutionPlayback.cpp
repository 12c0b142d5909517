/*
 * Plays solver moves through the physics and compares the scene with the model after each turn
 * until they first differ. PlaySolution keeps a model board in step with the scene: each move is
 * turned into a flick from that board, played until the turn is over, then applied to it. A fault
 * stops the playback, while a disagreement is noted and the play goes on, so both can be set. The
 * level must be loaded and have run a frame before the turn manager is looked up.
 */
#include "play/SolutionPlayback.h"

#include <fmt/format.h>

#include "content/SceneBoardSnapshot.h"
#include "core/ItemMoveManager.h"
#include "core/model/BoardSnapshot.h"
#include "engine/core/Engine.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/Flicks.h"
#include "play/LevelLoading.h"
#include "progress/GameSession.h"

namespace glissade {

namespace {

// A turn that has not ended after this much game time never will.
constexpr std::uint64_t kTurnTimeoutFrames = 30 * 60;

}  // namespace

std::vector<std::string> FlickTexts(const model::Layout& layout, const model::Board& start,
                                    const std::vector<model::Move>& moves) {
    std::vector<std::string> texts;
    model::Board board = start;
    for (const model::Move& move : moves) {
        // Converted before the move is applied: the map move depends on where the block stands at
        // that moment.
        texts.push_back(model::FlickText(model::ToMapMove(layout, board, move)));
        model::Apply(layout, board, move);
    }
    return texts;
}

Playback PlaySolution(GameSession& session, const GameAssets& assets, const LevelData& level,
                      const BoardModel& model, const std::vector<model::Move>& moves) {
    Playback playback;
    engine::Engine engine;
    engine.SetDataFolder(session.DataFolder());
    session.Attach(engine);
    // Loads the level at once, so the engine is given its data folder and session before this.
    StartLevelScene(engine, assets, level);
    platform::HeadlessRunner runner(engine);
    runner.RunFrames(1);  // the level starts

    engine::Scene& scene = engine.CurrentScene();
    auto* manager = scene.FindObjectOfType<ItemMoveManager>();
    if (!manager) {
        playback.fault = "the level scene has no turn manager";
        return playback;
    }
    // A complete level ends the wait even if the manager is still busy.
    auto turnOver = [manager] { return !manager->Busy() || manager->IsLevelComplete(); };
    model::Board board = model.board;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Flick flick = FlickOf(model::ToMapMove(model.layout, board, moves[i]));
        const std::string& text = flick.text;
        if (manager->IsLevelComplete()) {
            playback.fault =
                fmt::format("the level is complete after move {}, before {}", i, moves.size());
            return playback;
        }
        const PlayerFlick started = StartPlayerFlick(scene, level, flick);
        if (started.fault) {
            playback.fault = fmt::format("move {} ({}): {}", i + 1, text, *started.fault);
            return playback;
        }
        if (started.refusal != MoveRefusal::None) {
            playback.fault = fmt::format("move {} ({}): the physics refuses it: {}", i + 1, text,
                                         ReasonText(started.refusal));
            return playback;
        }
        if (!runner.RunUntil(turnOver, kTurnTimeoutFrames)) {
            playback.fault = fmt::format("move {} ({}) never ends in the physics", i + 1, text);
            return playback;
        }
        // Counted only once the turn is over, so when a flick fails, its number is movesPlayed +
        // 1; DescribePlayback relies on this.
        ++playback.movesPlayed;
        model::Apply(model.layout, board, moves[i]);
        if (!playback.disagreement) {
            const auto differences = model::Differences(SnapshotOfScene(scene, level),
                                                        model::Snapshot(model.layout, board));
            if (!differences.empty()) {
                // DescribePlayback reads this text back: it looks for "after move " with the
                // number behind it, and for each difference on a line of its own after a dash.
                // Change both together.
                std::string what =
                    fmt::format("the physics and the model part after move {} ({}):", i + 1, text);
                for (const std::string& d : differences)
                    what += "\n  - " + d;
                playback.disagreement = what;
            }
        }
    }
    playback.complete = manager->IsLevelComplete();
    if (!playback.complete) {
        playback.fault = fmt::format("the level is not complete after the {} moves", moves.size());
    }
    return playback;
}

}  // namespace glissade
