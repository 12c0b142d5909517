#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace glissade {

class Block;
class GameSession;
class ItemMoveManager;

// On the first level, until the player's first flick: a hand that presses on the block and
// drags it the way it can go, leaving the drag's arrow behind it, over and over. The hand
// is only drawn: presses go through it to the block. Once a flick has been made the hand
// is gone, and it never shows again for this player (GameSession::Teaching).
class FirstFlickHand : public engine::ComponentBase<FirstFlickHand> {
  public:
    // One round of the gesture, in game seconds: in, drag, lift, rest.
    static constexpr double kAppear = 0.3;
    static constexpr double kDrag = 0.9;
    static constexpr double kLift = 0.35;
    static constexpr double kRest = 0.55;
    static constexpr double kPeriod = kAppear + kDrag + kLift + kRest;
    // How far the hand drags, in squares.
    static constexpr float kDragLength = 1.6f;

    std::shared_ptr<GameSession> session;
    // The block to drag; the way is the first of right, down, left and up that it may go
    // and that is free.
    engine::Handle<Block> block;
    // The level's turn manager: the first flick, or any move, ends the lesson.
    engine::Handle<const ItemMoveManager> moves;
    // Set by the template: the hand, and the arrow it draws (a bar with its pivot at its
    // start and a head with its pivot at its base).
    engine::Handle<engine::SpriteRenderer> hand;
    engine::Handle<engine::SpriteRenderer> trail;
    engine::Handle<engine::SpriteRenderer> trailHead;

    bool Showing() const { return showing_; }
    // The world direction the hand drags along (zero when the block cannot go anywhere).
    engine::Vec2 Direction() const { return direction_; }

    void OnStart() override;
    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void Hide();
    void Pose(double t);

    bool showing_ = false;
    double elapsed_ = 0;
    engine::Vec2 direction_{};
};

}  // namespace glissade
