#pragma once

namespace glissade {

// The level's win test, asked by the turn manager at the end of every turn.
class IGoal {
  public:
    virtual ~IGoal() = default;
    virtual bool Achieved() const = 0;
};

}  // namespace glissade
