#pragma once

namespace glissade {

// A display of the player's way through the stages and towards the next gadget, as the
// completion dialog drives it: shown as it was before a new star, then moved on.
class IUnlockProgressDisplay {
  public:
    virtual ~IUnlockProgressDisplay() = default;
    // Shows the progress, as it was before this completion's star when one was won.
    virtual void ShowValue(bool newStarAwarded) = 0;
    // Moves the display on to the progress as it is now.
    virtual void AnimateToNewValue() = 0;
};

}  // namespace glissade
