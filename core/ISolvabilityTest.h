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
    enum class Verdict {
        Solvable,  // no proof of the contrary
        Lost,      // certain
        Pending,   // a search is under way: ask LastVerdict in a later frame
    };

    virtual ~ISolvabilityTest() = default;
    // The instant answer.
    virtual bool StillSolvable(const engine::Scene& scene) const = 0;
    // Judges the position as it stands now. A test that must search may give Pending and its
    // verdict later, through LastVerdict, without holding up the frame; by default the
    // instant answer.
    virtual Verdict Judge(const engine::Scene& scene) {
        return StillSolvable(scene) ? Verdict::Solvable : Verdict::Lost;
    }
    // The verdict of the last Judge that gave Pending: Pending until it is known.
    virtual Verdict LastVerdict() const { return Verdict::Solvable; }
};

}  // namespace glissade
