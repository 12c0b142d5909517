#pragma once

// A search for one board that keeps every quality rule, made in slices: a thread may run
// it to the end, a page a few candidates a frame. Each candidate is made from a seed of its
// own (the search's seed and its number), and the board found is the first candidate in
// that order that keeps the rules, so the result is the same however the work is cut up.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/BoardQuality.h"
#include "content/LevelGenerator.h"

namespace glissade {

struct BoardRequest {
    std::uint32_t seed = 1;
    std::vector<PuzzleGadget> gadgets;  // every board has all of them; none for plain boards
    QualityRules rules;
    int schemeCount = 1;
    // Candidates tried before the search gives up (it says so, and finds nothing).
    int mostCandidates = 20'000;
    std::size_t maxStates = 8'000;  // a board with more positions is dropped
};

class BoardSearch {
  public:
    explicit BoardSearch(BoardRequest request);

    // Judges up to `candidates` more boards; gives whether the search is over.
    bool Step(int candidates);
    // Runs to the end, with up to `helpers` threads besides the caller's (none where a
    // build has no threads); the board found is the same with any number.
    void Finish(int helpers = 0);

    bool Done() const { return found_.has_value() || tried_ >= request_.mostCandidates; }
    // The level file found (with the generator's names, which the caller replaces).
    const std::optional<GeneratedLevel>& Found() const { return found_; }
    int Tried() const { return tried_; }
    // Candidates that never reached the rules: no room, a vortex loop, no solution, too big.
    int Unbuilt() const { return unbuilt_; }
    int Unsolvable() const { return unsolvable_; }
    int TooBig() const { return tooBig_; }
    const QualityTally& Tally() const { return tally_; }
    const BoardRequest& Request() const { return request_; }

    // The generator's options for candidate `index` of `request`.
    static GeneratorOptions CandidateOptions(const BoardRequest& request, int index);

  private:
    struct Outcome {
        enum Kind { Unbuilt, Unsolvable, TooBig, Judged } kind = Unsolvable;
        std::optional<QualityRule> broken;
        std::optional<GeneratedLevel> level;
    };
    Outcome Judge(int index) const;
    void Count(Outcome outcome);

    BoardRequest request_;
    std::optional<GeneratedLevel> found_;
    int tried_ = 0;
    int unbuilt_ = 0;
    int unsolvable_ = 0;
    int tooBig_ = 0;
    QualityTally tally_;
};

// A level file with the generator's head (its comments, guid, name, title and scheme)
// replaced by these.
struct LevelHead {
    std::vector<std::string> comments;
    std::string guid;
    std::string name;
    std::string title;
    int scheme = 0;
};
std::string WithHead(const std::string& levelText, const LevelHead& head);

}  // namespace glissade
