/*
 * Turns the text X,Y,DX,DY into a move on the map and starts that move on a block of the scene.
 * Both ways of starting share one lookup, which checks the square, finds the block and turns the
 * map step into a world direction. One then pushes the block straight away; the other asks the
 * move rules first and hands back their refusal. Faults in a start come back as text, while the
 * option parser prints its own.
 */
#include "play/Flicks.h"

#include <fmt/format.h>

#include <sstream>

#include "core/Block.h"
#include "core/GridHelper.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Printable.h"

namespace glissade {

std::optional<Flick> ParseFlick(const std::string& text) {
    Flick flick;
    flick.text = engine::Printable(text);  // as messages quote it
    std::istringstream in(text);
    char c1 = 0, c2 = 0, c3 = 0;
    model::Step step;
    // Reading stops at the first part that does not fit, so 1,1,x leaves the stream failed. The
    // separators are read as plain characters here and compared below.
    if (!(in >> flick.move.column >> c1 >> flick.move.row >> c2 >> step.dx >> c3 >> step.dy))
        return std::nullopt;
    // Takes whatever follows the fourth number: 1,1,1,0,5 leaves ",5" in it and is refused, while
    // trailing spaces are skipped and pass.
    std::string rest;
    if (c1 != ',' || c2 != ',' || c3 != ',' || (in >> rest))
        return std::nullopt;
    // One of the eight directions as written: 2,-2 is a slip, not a longer flick.
    const std::optional<int> direction = model::DirectionOfMapStep(step);
    if (!direction)
        return std::nullopt;
    flick.move.direction = *direction;
    return flick;
}

Flick FlickOf(const model::MapMove& move) {
    return {move, model::FlickText(move)};
}

// One bad text discards the flicks already read, so the caller gets the whole list or nothing. No
// texts at all give an empty vector, which is not a failure.
std::optional<std::vector<Flick>> ParseFlickOptions(const std::vector<std::string>& texts) {
    std::vector<Flick> flicks;
    for (const std::string& text : texts) {
        const auto flick = ParseFlick(text);
        if (!flick) {
            fmt::print(stderr,
                       "glissade: bad flick '{}': write X,Y,DX,DY with whole numbers, for example "
                       "1,1,1,0, where DX and DY are each -1, 0 or 1 (one of the eight "
                       "directions), not both 0\n",
                       engine::Printable(text));
            return std::nullopt;
        }
        flicks.push_back(*flick);
    }
    return flicks;
}

namespace {

// The block a flick names and the flick's direction in the world, or what is wrong.
struct FlickTarget {
    // Null exactly when `fault` is set; both callers test the pointer and then pass the fault on.
    Block* block = nullptr;
    engine::Vec3 direction{};
    std::optional<std::string> fault;
};

FlickTarget FindFlickTarget(engine::Scene& scene, const LevelData& level, const Flick& flick) {
    const model::MapMove& move = flick.move;
    if (move.column < 0 || move.row < 0 || move.column >= level.width || move.row >= level.height) {
        return {nullptr,
                {},
                fmt::format("square ({}, {}) is outside the {}x{} map", move.column, move.row,
                            level.width, level.height)};
    }
    // The scene is asked for the block, not the level's map: the level only gives the square's
    // centre.
    Block* block = GridHelper::OccupiedBy<Block>(scene, level.CentreOf({move.column, move.row}));
    if (!block)
        return {nullptr, {}, fmt::format("no block on square ({}, {})", move.column, move.row)};
    // Map rows grow downwards; the world's y grows upwards.
    const model::Step step = model::MapStep(move.direction);
    // For example, the flick 1,1,0,1 points down the map: its step (0, 1) becomes the world
    // direction (0, -1, 0).
    return {block, {static_cast<float>(step.dx), static_cast<float>(-step.dy), 0}, {}};
}

}  // namespace

std::optional<std::string> StartFlick(engine::Scene& scene, const LevelData& level,
                                      const Flick& flick) {
    const FlickTarget target = FindFlickTarget(scene, level, flick);
    if (!target.block)
        return target.fault;
    // StartMove takes the direction in the block's own axes, so for a turned block the world
    // direction has to be turned back first.
    const engine::Vec2 local =
        target.block->GetEntity().InverseTransformDirection(target.direction.XY());
    target.block->StartMove({local.x, local.y, 0});
    return std::nullopt;
}

PlayerFlick StartPlayerFlick(engine::Scene& scene, const LevelData& level, const Flick& flick) {
    const FlickTarget target = FindFlickTarget(scene, level, flick);
    if (!target.block)
        return {target.fault, MoveRefusal::None};
    const auto* moves = scene.FindObjectOfType<ItemMoveManager>();
    if (!moves)
        return {"the level has no turn manager", MoveRefusal::None};
    // The check takes the world direction, unlike StartMove; the movement it decides on is passed
    // to the block unchanged.
    const MoveDecision decision = CheckPlayerMove(*moves, *target.block, target.direction);
    if (decision.Allowed())
        target.block->StartMove(decision.movement);
    // A refused move is no fault: the fault stays empty and the refusal tells why the block was
    // not started.
    return {std::nullopt, decision.refusal};
}

}  // namespace glissade
