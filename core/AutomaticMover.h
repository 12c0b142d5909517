#pragma once

namespace glissade {

// Marks a component that moves its block by itself after every player move (a bot).
// The turn manager tells a bot's move from a player's move by it.
class AutomaticMover {
  public:
    virtual ~AutomaticMover() = default;
};

}  // namespace glissade
