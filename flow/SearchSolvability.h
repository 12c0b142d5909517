#pragma once

#include <cstdint>

#include "core/ISolvabilityTest.h"
#include "engine/core/Handle.h"
#include "gadgets/BlockCountSolvability.h"

namespace glissade {

class LevelHints;

// The exact test of whether a level can still be solved: a search of every position from
// the one on the board, run by the level's hints on their worker thread. Counting blocks
// answers first and at once; where the count proves nothing, the search decides, and where
// the search gives up (too many positions) the count's answer stands.
class SearchSolvability : public ISolvabilityTest {
  public:
    explicit SearchSolvability(engine::Handle<LevelHints> hints) : hints_(hints) {}

    bool StillSolvable(const engine::Scene& scene) const override;
    Verdict Judge(const engine::Scene& scene) override;
    Verdict LastVerdict() const override;

  private:
    engine::Handle<LevelHints> hints_;
    BlockCountSolvability count_;
    std::uint64_t ticket_ = 0;
};

}  // namespace glissade
