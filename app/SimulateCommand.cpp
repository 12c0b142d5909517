#include "app/SimulateCommand.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "content/ContentError.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "content/LevelSceneBuilder.h"
#include "core/Block.h"
#include "core/GridHelper.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "gadgets/FloorTarget.h"
#include "platform/headless/HeadlessRunner.h"

namespace glissade {

namespace {

// A turn that has not ended after this much game time never will.
constexpr int kTurnTimeoutFrames = 30 * 60;
constexpr int kFirstLevelBuildIndex = 6;

struct Flick {
    Square square;
    int dx = 0;
    int dy = 0;
    std::string text;
};

std::optional<Flick> ParseFlick(const std::string& text) {
    Flick flick;
    flick.text = text;
    std::istringstream in(text);
    char c1 = 0, c2 = 0, c3 = 0;
    if (!(in >> flick.square.column >> c1 >> flick.square.row >> c2 >> flick.dx >> c3 >>
          flick.dy)) {
        return std::nullopt;
    }
    std::string rest;
    if (c1 != ',' || c2 != ',' || c3 != ',' || (in >> rest))
        return std::nullopt;
    if (flick.dx == 0 && flick.dy == 0)
        return std::nullopt;
    return flick;
}

std::filesystem::path LevelPath(const GameAssets& assets, const std::string& level) {
    if (std::filesystem::exists(level))
        return level;
    return assets.contentFolder / "levels" / (level + ".toml");
}

float NormalisedDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0)
        d += 360.0f;
    return std::fabs(d - 360.0f) < 0.001f ? 0.0f : d;
}

// Which kind of block the level file placed. Draggable blocks are the only kind so far.
std::string KindOf(const Block&) {
    return "draggable";
}

nlohmann::ordered_json Report(engine::Scene& scene, const LevelData& level,
                              const ItemMoveManager& moves, bool timedOut,
                              std::size_t ignoredFlicks) {
    nlohmann::ordered_json out;
    out["level"] = level.reference.levelName;
    out["complete"] = moves.IsLevelComplete();
    out["busy"] = timedOut;
    out["moves"] = moves.MoveCount();
    out["blocks"] = nlohmann::ordered_json::array();
    for (const Block* block : scene.FindObjectsOfType<Block>()) {
        const Square s = level.SquareAt(block->GetEntity().Position());
        out["blocks"].push_back({{"x", s.column},
                                 {"y", s.row},
                                 {"rotation", NormalisedDegrees(block->GetEntity().Rotation())},
                                 {"kind", KindOf(*block)}});
    }
    out["bots"] = nlohmann::ordered_json::array();
    out["targets"] = nlohmann::ordered_json::array();
    for (const FloorTarget* target : scene.FindObjectsOfType<FloorTarget>()) {
        const Square s = level.SquareAt(target->GetEntity().Position());
        out["targets"].push_back({{"x", s.column},
                                  {"y", s.row},
                                  {"lit", target->Activated()},
                                  {"switchedOn", target->switchedOn}});
    }
    if (ignoredFlicks > 0)
        out["ignoredFlicks"] = ignoredFlicks;
    return out;
}

}  // namespace

int RunSimulate(const CommonOptions& common, const SimulateOptions& options) {
    std::vector<Flick> flicks;
    for (const std::string& text : options.flicks) {
        auto flick = ParseFlick(text);
        if (!flick) {
            fmt::print(stderr,
                       "glissade: bad flick '{}': write X,Y,DX,DY with whole numbers, for "
                       "example 1,1,1,0, and a direction other than 0,0\n",
                       text);
            return 2;
        }
        flicks.push_back(*flick);
    }

    engine::Engine engine;
    engine.SetDataFolder(ApplyCommonOptions(common));
    GameAssets assets;
    LevelData level;
    try {
        assets = LoadGameAssets(DefaultContentFolder());
        level = LoadLevelFile(LevelPath(assets, options.level),
                              static_cast<int>(assets.colorSchemeManager->colorSchemes.size()));
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return 1;
    }

    engine.RegisterScene(kFirstLevelBuildIndex, level.reference.levelName,
                         [&](engine::Scene& scene) { BuildLevelScene(scene, level, assets); });
    engine.LoadSceneNow(kFirstLevelBuildIndex);
    platform::HeadlessRunner runner(engine);
    runner.RunFrames(1);  // the level starts

    engine::Scene& scene = engine.CurrentScene();
    auto* moves = scene.FindObjectOfType<ItemMoveManager>();
    auto turnOver = [&] { return !moves->Busy() || moves->IsLevelComplete(); };

    bool timedOut = false;
    std::size_t ignored = 0;
    for (std::size_t i = 0; i < flicks.size(); ++i) {
        if (moves->IsLevelComplete()) {
            ignored = flicks.size() - i;
            break;
        }
        const Flick& flick = flicks[i];
        if (flick.square.column < 0 || flick.square.row < 0 || flick.square.column >= level.width ||
            flick.square.row >= level.height) {
            fmt::print(stderr,
                       "glissade: flick {} ({}): square ({}, {}) is outside the {}x{} map\n", i + 1,
                       flick.text, flick.square.column, flick.square.row, level.width,
                       level.height);
            return 1;
        }
        Block* block = GridHelper::OccupiedBy<Block>(scene, level.CentreOf(flick.square));
        if (!block) {
            fmt::print(stderr, "glissade: flick {} ({}): no block on square ({}, {})\n", i + 1,
                       flick.text, flick.square.column, flick.square.row);
            return 1;
        }
        // Map rows grow downwards; the world's y grows upwards.
        const engine::Vec2 world{static_cast<float>(flick.dx), static_cast<float>(-flick.dy)};
        const engine::Vec2 local = block->GetEntity().InverseTransformDirection(world);
        block->StartMove({local.x, local.y, 0});
        if (!runner.RunUntil(turnOver, kTurnTimeoutFrames)) {
            timedOut = true;
            ignored = flicks.size() - i - 1;
            break;
        }
    }
    fmt::print("{}\n", Report(scene, level, *moves, timedOut, ignored).dump(2));
    return 0;
}

}  // namespace glissade
