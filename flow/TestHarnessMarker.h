#pragma once

namespace glissade {

// Marks the test harness's controller: while one is in the scene, played levels are the
// harness's, and no player statistics leave the game.
class TestHarnessMarker {
  public:
    virtual ~TestHarnessMarker() = default;
};

}  // namespace glissade
