#pragma once

namespace glissade {

// How dragging feels and how blocks move. The game's values are in
// data/interaction.toml; these are the values of a new record.
struct InteractionSettings {
    float minimumDragDistance = 50;  // grid squares; a shorter drag starts no move
    float dragAcceleration = 5;      // force while a block speeds up
    float dragMaximumVelocity = 10;  // squares per second; speeding up ends here
    float dragMinimumVelocity = 5;   // squares per second; braking ends here
    float dragDeceleration = 10;     // braking force
};

}  // namespace glissade
