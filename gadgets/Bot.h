#pragma once

#include "core/AutomaticMover.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace glissade {

class Block;

// A block that moves by itself after every player move that moved a block: it slides one
// move along its heading, and when the square ahead is taken it turns by its own amount
// and tries again, up to four headings (model::BotHeading, the board model's own rule). In
// every other respect it is an ordinary block.
class Bot : public engine::ComponentBase<Bot>, public AutomaticMover {
  public:
    // The heading marker, turned to show Direction; its entity carries the sprite.
    engine::Handle<engine::SpriteRenderer> TopPanel;
    // Follows the body's colour, fades included.
    engine::Handle<engine::SpriteRenderer> RotationPanelCover;
    // Shows the bot's place in the bot order.
    engine::Handle<engine::SpriteRenderer> OrderIndicator;
    int Direction = 0;     // degrees: 0 right, 90 up; a multiple of 45, 0 to 359
    int RotateAmount = 0;  // degrees turned each time the heading is blocked

    // The bot's turn, called by the turn manager in the bots' round.
    void PerformMove();
    void ShowRotation();
    bool CanMove(int attemptDirection) const;

    // The step to the neighbouring square along heading d: (1, 0) turned by d, 1.4142135
    // long for diagonals.
    static engine::Vec3 MovementVector(int d);
    static bool DirectionDiagonal(int d);
    // The bot's own heading d as it lies on the map, once pads have turned the bot.
    int MapHeading(int d) const;
    // The centre of the neighbouring square along the bot's own heading d, as it faces it.
    engine::Vec3 MovementSquare(int d) const;
    Block* GetBlock() const { return block_.Get(); }

    void OnCreate() override;
    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    engine::Vec3 SquareAlongMapHeading(int mapHeading) const;
    // How far pads have turned the bot, in whole eighths.
    int RotationEighths() const;
    // Whether the neighbouring square along map direction d (in eighths) is free.
    bool MapSquareFree(int mapDirection) const;

    engine::Handle<Block> block_;
};

}  // namespace glissade
