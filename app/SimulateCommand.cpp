/*
 * Plays a list of flicks on a level without drawing and prints the resulting board as JSON. The
 * level scene is started in a headless runner, each flick is started and its turn run to the end,
 * and the final scene is then read into one report. Flicks go through the player's rules unless
 * direct play is asked for, so a flick can be played, refused or left unplayed, and the report
 * tells these apart. A recorder can listen along, and its recording is written after the report
 * has been printed.
 */
#include "app/SimulateCommand.h"

#include "engine/io/Files.h"
#include "play/Flicks.h"
#include "play/LevelLoading.h"
#include "play/Recording.h"
#include "progress/GameSession.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "content/GadgetScenes.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "core/GridHelper.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "gadgets/Bot.h"
#include "gadgets/BotManager.h"
#include "gadgets/FloorPair.h"
#include "gadgets/FloorTarget.h"
#include "platform/headless/HeadlessRunner.h"

namespace glissade {

namespace {

// A turn that has not ended after this much game time never will.
constexpr int kTurnTimeoutFrames = 30 * 60;

// For the report: a turn a hair short of a whole one reads as none.
float NormalisedDegrees(float degrees) {
    // After wrapping, a tiny negative turn lands just under 360: 359.9995 is 0.0005 short and is
    // reported as 0, while 359.5 stays as it is.
    const float d = engine::Degrees0To360(degrees);
    return 360.0f - d < 0.001f ? 0.0f : d;
}

// Which kind of block the level file placed, or "trail" for one a painter laid.
std::string KindOf(const SceneBlockState& block) {
    // The trail test comes first, so a block laid by a painter is called "trail" whatever else its
    // state says.
    if (block.trail)
        return "trail";
    return std::string(NameOf(block.bot ? BlockKind::Bot : BlockKind::Draggable));
}

// The directions a block may be flicked in, relative to the block, named as in level files.
nlohmann::ordered_json AllowedDirections(const DragConstrainer& constrainer) {
    // The names run counter-clockwise from up in steps of 45 degrees and are matched to the
    // constrainer's flags by index. The two orders must stay the same, and there may be no more
    // than eight flags.
    static constexpr const char* kNames[] = {"up",   "up-left",    "left",  "down-left",
                                             "down", "down-right", "right", "up-right"};
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const auto flags = constrainer.GetAllowedAngleList();
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i])
            list.push_back(kNames[i]);
    }
    return list;
}

// What a pad is and the state it is in, or nothing for an entity that is no pad.
std::optional<nlohmann::ordered_json> PadState(const engine::Entity& entity,
                                               const LevelData& level) {
    // An entity that yields no pad state gives an empty optional, which is how the caller can
    // offer every entity of the scene and keep just the pads.
    const std::optional<ScenePadState> state = PadStateOf(entity);
    if (!state)
        return std::nullopt;
    nlohmann::ordered_json pad;
    pad["kind"] = NameOf(state->kind);
    // The pad kind's own description lists which fields are reported and in what order;
    // ordered_json keeps that order in the output. A new PadField needs a case in this switch to
    // appear at all.
    const PadScene& scene = *PadSceneOf(state->kind);
    for (int i = 0; i < scene.reportedCount; ++i) {
        switch (scene.reported[static_cast<std::size_t>(i)]) {
            case PadField::Lit:
                pad["lit"] = state->lit;
                break;
            case PadField::SwitchedOn:
                pad["switchedOn"] = state->switchedOn;
                break;
            case PadField::Curtain:
                // Written only when true, unlike "lit" or "pressed", which appear with either
                // value whenever the kind reports them.
                if (state->curtain)
                    pad["curtain"] = true;  // waiting for the final curtain
                break;
            case PadField::Reached:
                pad["reached"] = state->reached;
                break;
            case PadField::Pressed:
                pad["pressed"] = state->pressed;
                break;
            case PadField::Pair:
                // A pad whose partner is not set or no longer there gets no "pair" key. Otherwise
                // the partner is named by its square, which can be looked up among the other pads
                // in the report.
                if (const FloorPair* other =
                        state->pair ? state->pair->PairedObject.Get() : nullptr) {
                    const Square s = level.SquareAt(other->GetEntity().Position());
                    pad["pair"] = {{"x", s.column}, {"y", s.row}};
                }
                break;
            case PadField::Rotate:
                pad["rotate"] = state->rotate;
                break;
            case PadField::Stopping:
                pad["stopping"] = state->stopping;
                break;
        }
    }
    return pad;
}

// Reads the scene as it stands and changes nothing in it. Positions are turned into squares by the
// level, so the output can be fed back as flick coordinates. `timedOut` becomes "busy": the last
// turn was still running when the wait ran out.
nlohmann::ordered_json Report(engine::Scene& scene, const LevelData& level,
                              const ItemMoveManager& moves, bool timedOut,
                              std::size_t ignoredFlicks, const nlohmann::ordered_json& refused) {
    nlohmann::ordered_json out;
    out["level"] = level.reference.levelName;
    out["complete"] = moves.IsLevelComplete();
    out["busy"] = timedOut;
    out["moves"] = moves.MoveCount();
    out["blocks"] = nlohmann::ordered_json::array();
    for (const Block* block : scene.FindObjectsOfType<Block>()) {
        const Square s = level.SquareAt(block->GetEntity().Position());
        const SceneBlockState state = BlockStateOf(*block);
        nlohmann::ordered_json entry{{"x", s.column},
                                     {"y", s.row},
                                     {"rotation", NormalisedDegrees(block->GetEntity().Rotation())},
                                     {"kind", KindOf(state)}};
        // The keys from here on are present only where they apply, so a plain block has just its
        // square, rotation and kind.
        if (state.painter)
            entry["painter"] = true;
        // Just the sign is reported; a polarity of zero means none and leaves the key out.
        if (state.polarity != 0)
            entry["polarity"] = state.polarity > 0 ? "+" : "-";
        if (state.constrainer)
            entry["allow"] = AllowedDirections(*state.constrainer);
        if (state.limited)
            entry["count"] = state.count;
        out["blocks"].push_back(entry);
    }
    // Every bot in the order the bots move.
    out["bots"] = nlohmann::ordered_json::array();
    // Without a BotManager the list stays an empty array, so readers find "bots" in every report.
    if (const auto* manager = scene.FindObjectOfType<BotManager>()) {
        int order = 0;
        for (const Bot* bot : manager->Bots()) {
            const Square s = level.SquareAt(bot->GetEntity().Position());
            out["bots"].push_back({{"x", s.column},
                                   {"y", s.row},
                                   {"order", order++},
                                   {"direction", bot->Direction},
                                   {"rotateAmount", bot->RotateAmount}});
        }
    }
    out["targets"] = nlohmann::ordered_json::array();
    for (const FloorTarget* target : scene.FindObjectsOfType<FloorTarget>()) {
        const Square s = level.SquareAt(target->GetEntity().Position());
        out["targets"].push_back({{"x", s.column},
                                  {"y", s.row},
                                  {"lit", target->Activated()},
                                  {"switchedOn", target->switchedOn}});
    }
    // Every pad in scene order, with its square and state.
    out["pads"] = nlohmann::ordered_json::array();
    scene.VisitEntities([&](engine::Entity& entity) {
        // An entity marked for destruction can still be in the scene, but it is no longer part of
        // the board and would show up as an extra pad.
        if (entity.IsMarkedForDestruction())
            return true;
        if (auto pad = PadState(entity, level)) {
            const Square s = level.SquareAt(entity.Position());
            nlohmann::ordered_json placed{{"x", s.column}, {"y", s.row}};
            // The square is put in first and the pad's fields are merged after it, so each entry
            // begins with x and y.
            placed.update(*pad);
            out["pads"].push_back(placed);
        }
        return true;
    });
    // Both of these keys are left out when there is nothing to tell, so their presence alone
    // signals that some flick was not played.
    if (ignoredFlicks > 0)
        out["ignoredFlicks"] = ignoredFlicks;
    if (!refused.empty())
        out["refused"] = refused;
    return out;
}

}  // namespace

// Returns 2 for flicks that cannot be parsed, and 1 when the level cannot be loaded, a flick
// cannot be started or the recording cannot be written. Refused flicks and a turn that times out
// still give 0: they are outcomes, told in the JSON.
int RunSimulate(const CommonOptions& common, const SimulateOptions& options) {
    const std::optional<std::vector<Flick>> parsed = ParseFlickOptions(options.flicks);
    if (!parsed)
        return 2;
    const std::vector<Flick>& flicks = *parsed;

    const auto session = OpenSession(common);
    engine::Engine engine;
    engine.SetDataFolder(session->DataFolder());
    session->Attach(engine);
    std::optional<CommandLevel> loaded = LoadLevelForCommand(options.level);
    if (!loaded)
        return 1;
    // The recorder hears every move, as in a played game; it writes only on request.
    const std::shared_ptr<LevelRecorder> recorder = MakeRecorder(*session, false);
    // The recorder is put into the assets before the scene is started from them, and only for
    // --record.
    if (options.record)
        loaded->assets.levelRecorder = recorder;
    const GameAssets& assets = loaded->assets;
    const LevelData& level = loaded->level;

    StartLevelScene(engine, assets, level);
    platform::HeadlessRunner runner(engine);
    // One frame has to pass before the scene is searched and played, so that its objects have
    // started.
    runner.RunFrames(1);  // the level starts

    engine::Scene& scene = engine.CurrentScene();
    auto* moves = scene.FindObjectOfType<ItemMoveManager>();
    // Completion counts as the end of a turn even while the manager is still busy, so the wait
    // does not run on into what follows a finished level.
    auto turnOver = [&] { return !moves->Busy() || moves->IsLevelComplete(); };

    bool timedOut = false;
    std::size_t ignored = 0;
    nlohmann::ordered_json refused = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < flicks.size(); ++i) {
        // Flicks after completion are counted, not played: if the third of five completes the
        // level, this is seen at i = 3 and 2 are reported as ignored.
        if (moves->IsLevelComplete()) {
            ignored = flicks.size() - i;
            break;
        }
        const Flick& flick = flicks[i];
        // Direct play has two outcomes, started or fault. The player's way adds a third, the
        // refusal, which is a result of the rules and not an error in the command.
        if (options.direct) {
            if (const auto fault = StartFlick(scene, level, flick)) {
                fmt::print(stderr, "glissade: flick {} ({}): {}\n", i + 1, flick.text, *fault);
                return 1;
            }
        } else {
            const PlayerFlick started = StartPlayerFlick(scene, level, flick);
            // The fault is looked at before the refusal, because it ends the run with no report,
            // whereas a refusal only adds an entry to it.
            if (started.fault) {
                fmt::print(stderr, "glissade: flick {} ({}): {}\n", i + 1, flick.text,
                           *started.fault);
                return 1;
            }
            if (started.refusal != MoveRefusal::None) {
                // The block stays where it is; the next flick is played as usual.
                refused.push_back({{"flick", flick.text}, {"reason", ReasonText(started.refusal)}});
                // No turn has begun, so there is nothing to wait for.
                continue;
            }
        }
        // A false result means the turn was still going after 1800 frames. The flick itself was
        // played, so only those after it are ignored: a timeout at i = 1 of five gives 5 - 1 - 1 =
        // 3.
        if (!runner.RunUntil(turnOver, kTurnTimeoutFrames)) {
            timedOut = true;
            ignored = flicks.size() - i - 1;
            break;
        }
    }
    // Printed before the recording is written, so the outcome is on standard output even if that
    // write fails.
    fmt::print("{}\n", Report(scene, level, *moves, timedOut, ignored, refused).dump(2));
    if (options.record) {
        // A completed level has started a fresh record: the finished one is the solution.
        try {
            // Serialising and writing sit in the same try block, so an exception from either ends
            // in the message below and status 1.
            engine::WriteFileAtomic(*options.record, RecordingToJson(recorder->LatestWithMoves()));
        } catch (const std::exception& e) {
            fmt::print(stderr, "glissade: cannot write the recording {}: {}\n",
                       options.record->string(), e.what());
            return 1;
        }
    }
    return 0;
}

// The options live on the heap and are shared with the returned action, because CLI11 fills them
// through references after this function has ended.
Command AddSimulateCommand(const CommandLine& line) {
    auto options = std::make_shared<SimulateOptions>();
    CLI::App* command =
        line.app.add_subcommand("simulate", "Play flicks headless, print the outcome as JSON");
    command->add_option("LEVEL", options->level, "A level's name (see 'glissade levels') or file")
        ->type_name("")
        ->required();
    command->add_option("--flick", options->flicks, "A move to play (repeatable)")
        ->type_name("X,Y,DX,DY");
    command->add_option("--record", options->record, "Write the moves as a recording")
        ->type_name("FILE.json");
    command->add_flag("--direct", options->direct, "Skip the player's rules, as the testers do");
    command->footer(
        "Squares are (column, row) of the level file's map: column from the left, row\n"
        "from the top, both from 0. A flick X,Y,DX,DY starts a move of the block on\n"
        "square (X, Y) in direction (DX, DY) in the same frame: 1,0 is right, 0,1 is\n"
        "down the map, 1,-1 is up and right. Each flick waits for the previous turn to\n"
        "end. The output's squares use the same frame; rotations are degrees\n"
        "counter-clockwise.\n"
        "\n"
        "Flicks follow the player's rules: a flick in a direction the block does not\n"
        "allow (none within 90 degrees), on a bot, or on a block with no moves left is\n"
        "listed under \"refused\" with the reason, and the block stays. --direct starts\n"
        "every move straight on the block instead.");
    // `common` is held by reference and read when the command runs, so it must still exist then;
    // `options` is kept alive by the lambda itself.
    return {command, [&common = line.common, options] { return RunSimulate(common, *options); }};
}

}  // namespace glissade
