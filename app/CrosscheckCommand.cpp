/*
 * Plays the same random moves on a level in the physics scene and in the board model, and reports
 * the first point at which they differ. Each turn picks a move from the model's board, starts it
 * as a flick in the scene, applies it to the model, runs frames until the turn is over and
 * compares snapshots of both. The model's board is both the source of the next move and the
 * expected result, so the two sides must always be restarted together. A disagreement travels up
 * as an optional text; no text means that play can go on.
 */
#include "app/CrosscheckCommand.h"

#include <fmt/format.h>

#include <memory>
#include <random>

#include "app/CommandValidators.h"
#include "content/BoardModelBuilder.h"
#include "content/Catalogue.h"
#include "content/ContentError.h"
#include "content/SceneBoardSnapshot.h"
#include "core/ItemMoveManager.h"
#include "core/model/BoardRules.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/Flicks.h"
#include "play/LevelLoading.h"
#include "progress/GameSession.h"

namespace glissade {

namespace {

// A turn that has not ended after this much game time never will.
constexpr std::uint64_t kTurnTimeoutFrames = 30 * 60;

// What came of one level. The moves are counted over all attempts, while the flicks kept for the
// replay cover only the current one, so the two numbers can differ.
struct LevelRun {
    int movesPlayed = 0;
    int attempts = 1;
    std::optional<std::string> disagreement;
};

// Owns one engine and plays one level in it. The assets, the level and the model are held by
// reference and must outlive the object.
class Crosscheck {
  public:
    Crosscheck(const GameAssets& assets, const LevelData& level, const BoardModel& model,
               GameSession& session, bool allDirections)
        : assets_(assets), level_(level), model_(model), allDirections_(allDirections) {
        engine_.SetDataFolder(session.DataFolder());
        session.Attach(engine_);
    }

    LevelRun Run(std::uint32_t seed, int moves) {
        LevelRun run;
        // One generator serves all attempts and is not seeded again on a restart, so attempts
        // differ from each other while the seed still fixes the whole sequence. Each level gets a
        // generator of its own from the same seed, so its moves do not depend on which levels ran
        // before it.
        std::mt19937 random(seed);
        Start();
        // Comparing before any move tells a difference in how the level is set up from one that a
        // move causes.
        if (auto d = Compare("at the start"))
            return Disagree(run, *d);
        model::MoveList legal;
        while (run.movesPlayed < moves) {
            if (board_.IsComplete()) {
                Start();
                ++run.attempts;
            }
            // The random pick below needs a range that is not empty: with no blocks it would run
            // from 0 to -1, which the distribution does not allow.
            if (board_.blockCount == 0) {
                // Every block zapped: start over.
                Start();
                ++run.attempts;
                continue;
            }
            model::Move move;
            // Here the block and the direction are drawn without asking the model what is legal,
            // so a move may well be one that the player could not make.
            if (allDirections_) {
                move.block = static_cast<std::uint8_t>(
                    std::uniform_int_distribution<int>(0, board_.blockCount - 1)(random));
                move.direction =
                    static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 7)(random));
                // Makes Play start the flick directly instead of through the player's rules.
                move.direct = true;
            } else {
                const int n = model::LegalMoves(board_, legal);
                // With no move made yet, a restart would lead back to the same stuck board and
                // loop for ever, so the run ends early and counts as agreement. After at least one
                // move a new attempt can take another course.
                if (n == 0) {
                    // Every block is spent: nothing more to play here.
                    if (board_.moveCount == 0)
                        return run;
                    Start();
                    ++run.attempts;
                    continue;
                }
                move = legal[static_cast<std::size_t>(
                    std::uniform_int_distribution<int>(0, n - 1)(random))];
            }
            // The flick is worked out from the board as it stands before the move, so this must
            // come before Play, which applies the move to that board. Recording it first also
            // makes a move that fails the last flick of the printed replay.
            const Flick flick = FlickOf(model::ToMapMove(model_.layout, board_, move));
            flicks_.push_back(flick.text);
            ++run.movesPlayed;
            if (auto d = Play(move, flick))
                return Disagree(run, *d);
            if (restart_) {
                restart_ = false;
                Start();
                ++run.attempts;
            }
        }
        return run;
    }

    const std::vector<std::string>& Flicks() const { return flicks_; }

  private:
    // Puts both sides back to the level's beginning: the scene is loaded afresh and the working
    // board is copied from the model's untouched one. The flicks are dropped because a replay
    // starts from a fresh level too.
    void Start() {
        StartLevelScene(engine_, assets_, level_);
        runner_.RunFrames(1);  // the level starts
        board_ = model_.board;
        flicks_.clear();
    }

    // Gives nothing when both snapshots match, otherwise one text with a line for each difference.
    std::optional<std::string> Compare(const std::string& when) {
        const auto differences = model::Differences(SnapshotOfScene(engine_.CurrentScene(), level_),
                                                    model::Snapshot(model_.layout, board_));
        if (differences.empty())
            return std::nullopt;
        std::string text = fmt::format("they disagree {}:", when);
        for (const std::string& d : differences)
            text += "\n  - " + d;
        return text;
    }

    // Plays one move on both sides and returns a text if they part. A turn that cannot be compared
    // sets restart_ instead and returns nothing, which leaves the restart to Run.
    std::optional<std::string> Play(model::Move move, const Flick& flick) {
        engine::Scene& scene = engine_.CurrentScene();
        auto* moves = scene.FindObjectOfType<ItemMoveManager>();
        if (!moves)
            return "the level scene has no turn manager";
        if (move.direct) {
            if (const auto fault = StartFlick(scene, level_, flick))
                return fmt::format("the physics cannot play the flick: {}", *fault);
        } else {
            const PlayerFlick started = StartPlayerFlick(scene, level_, flick);
            if (started.fault)
                return fmt::format("the physics cannot play the flick: {}", *started.fault);
            // The move came from the model's own list of legal moves, so a refusal here is already
            // a disagreement.
            if (started.refusal != MoveRefusal::None)
                return fmt::format("the physics refuses a move the model allows: {}",
                                   ReasonText(started.refusal));
        }
        // The model moves only once the physics has accepted the flick. Its outcome is judged
        // after the frames have run, because an endless move in the model has to be held against
        // whether the physics came to rest.
        const model::MoveOutcome outcome = model::Apply(model_.layout, board_, move);
        // A completed level ends the turn even while the manager is still busy. Without that, the
        // wait could run to its limit of 1800 frames and pass for an endless move.
        auto turnOver = [moves] { return !moves->Busy() || moves->IsLevelComplete(); };
        const bool ended = runner_.RunUntil(turnOver, kTurnTimeoutFrames);
        switch (outcome.result) {
            case model::MoveResult::Refused:
                return fmt::format("the model refuses a move it listed: {}",
                                   ReasonText(outcome.refusal));
            case model::MoveResult::Endless:
                if (ended)
                    return std::string(
                        "the move never ends in the model, but it does in the "
                        "physics");
                restart_ = true;  // both go round for ever: start over
                return std::nullopt;
            // The model's board is of no use as an expected result here, so nothing is compared,
            // whatever the physics did.
            case model::MoveResult::Overflow:
                restart_ = true;  // more blocks than the model holds: start over
                return std::nullopt;
            case model::MoveResult::Played:
                break;
        }
        if (!ended)
            return std::string("the move never ends in the physics, but it does in the model");
        // The number counts the flicks since the last start, this one included, so it matches the
        // printed replay and not the total over all attempts.
        return Compare(fmt::format("after move {}", flicks_.size()));
    }

    // Hands back the run it was given, so that a caller can record the text and return in one
    // step.
    LevelRun& Disagree(LevelRun& run, const std::string& text) {
        run.disagreement = text;
        return run;
    }

    const GameAssets& assets_;
    const LevelData& level_;
    const BoardModel& model_;
    bool allDirections_;
    engine::Engine engine_;
    // Built from engine_, so it has to stay declared after it: members are initialised in the
    // order of declaration.
    platform::HeadlessRunner runner_{engine_};
    // The model's current position, changed by each move; model_ keeps the starting one.
    model::Board board_;
    std::vector<std::string> flicks_;
    bool restart_ = false;
};

}  // namespace

int RunCrosscheck(const CommonOptions& given, const CrosscheckOptions& options) {
    CommonOptions common = given;
    if (!common.seed) {
        // The drawn seed goes into the copy of the options, so the session and every level see the
        // same one, and the printed line is enough to repeat the run.
        common.seed = std::random_device{}();
        fmt::print(stderr, "glissade: crosscheck with --seed {}\n", *common.seed);
    }
    std::optional<GameAssets> assets = LoadAssetsForCommand();
    if (!assets)
        return 2;
    engine::log::SetMinimumLevel(engine::log::Level::Warning);
    std::vector<std::string> names = options.levels;
    if (names.empty()) {
        try {
            const LevelManager catalogue =
                LoadCatalogue(assets->contentFolder,
                              static_cast<int>(assets->colorSchemeManager->colorSchemes.size()));
            for (const SceneReference& level : catalogue.levels)
                names.push_back(level.levelName);
        } catch (const ContentError& e) {
            fmt::print(stderr, "glissade: {}\n", e.what());
            return 2;
        }
    }

    // One session serves all levels, while each level gets an engine of its own inside the loop.
    const auto session = OpenSession(common);
    int disagreements = 0;
    for (const std::string& name : names) {
        // A level that cannot be loaded or modelled ends the whole command with 2, even if earlier
        // levels disagreed and would have made it 1.
        std::optional<CommandLevel> loaded = LoadLevelForCommand(name);
        if (!loaded)
            return 2;
        BoardModel model;
        try {
            model = BuildBoardModel(loaded->level);
        } catch (const ContentError& e) {
            fmt::print(stderr, "glissade: {}\n", e.what());
            return 2;
        }
        Crosscheck check(loaded->assets, loaded->level, model, *session, options.allDirections);
        const LevelRun run = check.Run(*common.seed, options.moves);
        const std::string& levelName = loaded->level.reference.levelName;
        if (!run.disagreement) {
            fmt::print("{}: {} moves in {} attempt{}, the physics and the model agree\n", levelName,
                       run.movesPlayed, run.attempts, run.attempts == 1 ? "" : "s");
            continue;
        }
        ++disagreements;
        std::string flicks;
        // Two flicks a and b become " --flick a --flick b", ready to be put behind the level's
        // name.
        for (const std::string& f : check.Flicks())
            flicks += " --flick " + f;
        fmt::print("{}: the physics and the model part after move {} (seed {}, attempt {})\n",
                   levelName, check.Flicks().size(), *common.seed, run.attempts);
        // Uses the name as it was asked for, which may be a file, so that the printed command
        // finds the same level; the lines around it show the level's own name.
        fmt::print("  replay: glissade simulate {}{}{}\n", name,
                   options.allDirections ? " --direct" : "", flicks);
        fmt::print("  {}\n", *run.disagreement);
    }
    return disagreements == 0 ? 0 : 1;
}

Command AddCrosscheckCommand(const CommandLine& line) {
    auto options = std::make_shared<CrosscheckOptions>();
    CLI::App* command =
        line.app.add_subcommand("crosscheck", "Play levels in the physics and the model, compare");
    command->add_option("--level", options->levels, "Play this level (repeatable; default all)")
        ->type_name("NAME");
    command
        ->add_option("--moves", options->moves, "Random moves per level, 1 to 100000 (default 200)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000));
    command->add_flag("--all-directions", options->allDirections,
                      "Move any block any of the eight ways, started\n"
                      "straight on it, not only as the player may");
    command->footer(
        "After every move the two must agree on every block (square, rotation, count,\n"
        "polarity, directions), every bot and its heading, the painted squares, every\n"
        "pad's state, the move count and whether the level is complete. A level stops at\n"
        "the first move after which they part; the moves so far are printed as a\n"
        "simulate command that replays them in the physics. A solved level starts over.\n"
        "The same --seed plays the same moves; without one, the seed used is printed.\n"
        "Exits with 0 when they always agreed, 1 when they parted, 2 when a level\n"
        "cannot be loaded or modelled.");
    // The options are shared with the closure and live as long as it does. The common options are
    // captured by reference, so they must still exist when the command runs, and they are read
    // only then, after parsing has filled them.
    return {command, [&common = line.common, options] { return RunCrosscheck(common, *options); }};
}

}  // namespace glissade
