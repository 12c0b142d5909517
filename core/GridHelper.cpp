/*
 * Answers whether squares are taken and whether a moving block will reach a pad. WillComeOnto
 * first asks WillPassThroughCentre about the line of movement, then, for a diagonal move, uses
 * Occupied to look at the two squares beside the last step. Occupied joins the wall tiles with the
 * blocks found in the scene.
 */
#include "core/GridHelper.h"

#include <cmath>

#include "core/Block.h"
#include "core/TilemapHelper.h"

namespace glissade {

bool GridHelper::OnSameSquare(engine::Vec3 a, engine::Vec3 b) {
    return std::fabs(a.x - b.x) < kSameSquare && std::fabs(a.y - b.y) < kSameSquare;
}

bool GridHelper::OnSameSquare(const engine::Entity& a, const engine::Entity& b) {
    return OnSameSquare(a.Position(), b.Position());
}

// Compares absolute distances and directions, so it does not tell approaching from leaving; the
// caller must ask while the block heads in. A block at (2.05, 0) moving straight up passes through
// a pad at (2, 3), since dx is 0.05 and ux is 0.
bool GridHelper::WillPassThroughCentre(const Block& block, const engine::Entity& pad) {
    const engine::Vec3 b = block.GetEntity().Position();
    const engine::Vec3 p = pad.Position();
    const float dx = std::fabs(b.x - p.x);
    const float dy = std::fabs(b.y - p.y);
    const engine::Vec3 u = block.MovementDirectionUntransformed();
    const float ux = std::fabs(u.x);
    const float uy = std::fabs(u.y);
    if (dx < kCentreTolerance && ux <= kCentreTolerance)
        return true;  // in its column
    if (dy < kCentreTolerance && uy <= kCentreTolerance)
        return true;  // in its row
    return std::fabs(dx - dy) < kCentreTolerance && ux > kCentreTolerance &&
           uy > kCentreTolerance;  // on a diagonal, moving diagonally
}

bool GridHelper::WillComeOnto(const Block& block, const engine::Entity& pad) {
    if (!WillPassThroughCentre(block, pad))
        return false;
    const engine::Vec3 u = block.MovementDirectionUntransformed();
    if (std::fabs(u.x) <= kCentreTolerance || std::fabs(u.y) <= kCentreTolerance)
        return true;  // a straight move passes no corner
    const engine::Vec3 p = pad.Position();
    const float stepX = u.x > 0 ? 1.0f : -1.0f;
    const float stepY = u.y > 0 ? 1.0f : -1.0f;
    const engine::Scene& scene = block.GetScene();
    // For a pad at (3, 3) and a move up and right these are (2, 3) and (3, 2); one taken square is
    // enough to stop the block.
    return !Occupied(scene, {p.x - stepX, p.y, 0}) && !Occupied(scene, {p.x, p.y - stepY, 0});
}

bool GridHelper::OccupiedByWall(const engine::Scene& scene, engine::Vec3 position) {
    const engine::Tilemap* wall = TilemapHelper::GetTilemapNamed(scene, "Wall");
    return wall && TilemapHelper::TilemapOccupied(*wall, position);
}

// The wall test rounds to a cell, but a block must be within a quarter square: one halfway between
// two squares occupies neither.
bool GridHelper::Occupied(const engine::Scene& scene, engine::Vec3 position) {
    const bool wall = OccupiedByWall(scene, position);
    const bool block = OccupiedBy<Block>(scene, position) != nullptr;
    return wall || block;
}

}  // namespace glissade
