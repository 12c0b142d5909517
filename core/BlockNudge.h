#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace glissade {

// Moves what a block looks like, never where it is: a short offset of the block's pictures
// (its body, glow, arrows and badges, every child without a collider) that returns to
// nothing by itself. The body, its colliders and its square stay put, so the rules and the
// grid queries never see it.
//
// A bump says that a flick went nowhere: the pictures lean towards the flick and come back.
// A slide brings them from where the block stood to its square (an undone move).
class BlockNudge : public engine::ComponentBase<BlockNudge> {
  public:
    // How long a bump or a slide lasts, in game seconds.
    static constexpr double kBumpSeconds = 0.15;
    static constexpr double kSlideSeconds = 0.15;
    // How far a bump leans, in squares.
    static constexpr float kBumpDistance = 0.12f;

    // Leans towards `direction` (a world direction of any length) and back.
    void Bump(engine::Vec2 direction);
    // Starts the pictures `offset` (world units) away from the block and brings them home.
    void SlideFrom(engine::Vec2 offset);
    // Puts the pictures back at once, as a new move does.
    void Settle();

    bool Active() const { return kind_ != Kind::None; }
    // The offset the pictures stand at now, in world units.
    engine::Vec2 Offset() const;

    void OnFrameTick() override;

  private:
    enum class Kind { None, Bump, Slide };

    void Start(Kind kind, engine::Vec2 vector, double seconds);
    void Apply(engine::Vec2 worldOffset);
    engine::Vec2 OffsetAt(double elapsed) const;

    Kind kind_ = Kind::None;
    engine::Vec2 vector_{};
    double elapsed_ = 0;
    double seconds_ = 0;
    // What has been added to the children's local positions, in the block's own frame.
    engine::Vec2 applied_{};
};

}  // namespace glissade
