#pragma once

#include <optional>

namespace glissade {

// Whatever knows where the scene's level stands in the level list (the level scene
// controller), for looks that go by it.
class ILevelIndexSource {
  public:
    virtual ~ILevelIndexSource() = default;
    // The level's position in the level list, from 0; none for a scene whose level the list
    // does not hold (a level file opened on its own, a bare test scene).
    virtual std::optional<int> LevelIndex() const = 0;
};

}  // namespace glissade
