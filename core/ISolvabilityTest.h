#pragma once

namespace engine {
class Scene;
}

namespace glissade {

// Decides whether a level, as it stands between turns, can still be solved. An answer of
// false must be certain (the player is told to start again); true only means no proof of
// the contrary was found, so a cheap test may say true where a full search would not.
class ISolvabilityTest {
  public:
    virtual ~ISolvabilityTest() = default;
    virtual bool StillSolvable(const engine::Scene& scene) const = 0;
};

}  // namespace glissade
