#include "gadgets/Bot.h"

#include <cmath>

#include "core/Block.h"
#include "core/GridHelper.h"
#include "core/model/GridRules.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

namespace {

constexpr float kDiagonalLength = 1.4142135f;

int Normalised(int degrees) {
    const int d = degrees % 360;
    return d < 0 ? d + 360 : d;
}

}  // namespace

void Bot::OnCreate() {
    block_ = engine::HandleTo(GetComponent<Block>());
    const ColorScheme* scheme = LevelColorScheme(GetScene());
    if (Block* block = block_.Get(); block && scheme)
        block->SetDefaultBlockColor(RotateAmount <= 0 ? scheme->botClockwise
                                                      : scheme->botAntiClockwise);
    ShowRotation();
}

void Bot::RemapReferences(engine::ReferenceRemap& remap) {
    remap(TopPanel);
    remap(RotationPanelCover);
    remap(OrderIndicator);
    remap(block_);
}

void Bot::OnFrameTick() {
    ShowRotation();
    const Block* block = block_.Get();
    const engine::SpriteRenderer* body = block ? block->BlockBody() : nullptr;
    if (auto* cover = RotationPanelCover.Get(); cover && body)
        cover->SetColor(body->GetColor());
}

void Bot::ShowRotation() {
    if (auto* panel = TopPanel.Get())
        panel->GetEntity().SetLocalRotation(static_cast<float>(Direction));
}

bool Bot::DirectionDiagonal(int d) {
    return Normalised(d) % 90 != 0;
}

engine::Vec3 Bot::MovementVector(int d) {
    const engine::Vec2 v = engine::Rotate({1, 0}, static_cast<float>(d));
    // Exact axis steps: no rounding noise on the way to a neighbouring square.
    const engine::Vec2 snapped{std::round(v.x * kDiagonalLength),
                               std::round(v.y * kDiagonalLength)};
    return {snapped.x, snapped.y, 0};
}

int Bot::RotationEighths() const {
    // Pads turn blocks by whole eighths; rounding keeps the float angle's noise out.
    return static_cast<int>(std::lround(GetEntity().Rotation() / 45.0f));
}

int Bot::MapHeading(int d) const {
    return Normalised(d + RotationEighths() * 45);
}

bool Bot::MapSquareFree(int mapDirection) const {
    return !GridHelper::Occupied(GetScene(), SquareAlongMapHeading(mapDirection * 45));
}

engine::Vec3 Bot::SquareAlongMapHeading(int mapHeading) const {
    const engine::Vec3 step = MovementVector(mapHeading);
    const engine::Vec3 here = GetEntity().Position();
    return {here.x + step.x, here.y + step.y, 0};
}

engine::Vec3 Bot::MovementSquare(int d) const {
    return SquareAlongMapHeading(MapHeading(d));
}

bool Bot::CanMove(int attemptDirection) const {
    // The test looks along the same map direction as the move it allows: whether a turned
    // bot's move runs straight or diagonally depends on how it lies on the map.
    return model::MayStep(MapHeading(attemptDirection) / 45,
                          [this](int d) { return MapSquareFree(d); });
}

void Bot::PerformMove() {
    Block* block = block_.Get();
    if (!block)
        return;
    const int heading =
        model::BotHeading(Normalised(Direction) / 45, RotateAmount / 45, RotationEighths(),
                          [this](int d) { return MapSquareFree(d); });
    if (heading < 0) {
        // Boxed in: the bot's part of the round ends at once, as a move that did not move.
        block->StopFinishedDefault();
        return;
    }
    Direction = heading * 45;
    ShowRotation();
    const engine::Vec3 step = MovementVector(MapHeading(Direction));
    const engine::Vec2 own = GetEntity().InverseTransformDirection({step.x, step.y});
    block->StartMove({own.x, own.y, 0});
}

}  // namespace glissade
