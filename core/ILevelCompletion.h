#pragma once

namespace glissade {

// The level scene controller as the final level sees it: a completion recorded on its
// own, without the dialog and the rest of the usual completion, because the final level
// ends in a cut scene instead.
class ILevelCompletion {
  public:
    virtual ~ILevelCompletion() = default;
    // Records the first completion of the level; gives whether it won a new star.
    virtual bool SaveSceneCompleted() = 0;
};

}  // namespace glissade
