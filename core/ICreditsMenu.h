#pragma once

namespace glissade {

// The way to the credits screen, as the end of the final level takes it.
class ICreditsMenu {
  public:
    virtual ~ICreditsMenu() = default;
    virtual void GoToCreditsMenu() = 0;
};

}  // namespace glissade
