#pragma once

// What the editor says of a board as it is drawn: every fault and warning, each on its
// square, and a search of the board model for its par. The checks are the loader's, but
// collected rather than stopped at the first; the search comes in slices, so that a page
// without threads can run one a frame and a newer board can drop an older search at once
// (LiveVerdict runs it).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/BoardModelBuilder.h"
#include "content/LevelFile.h"
#include "core/model/BoardRules.h"

namespace glissade {

struct BoardFault {
    enum class Severity : std::uint8_t {
        Error,    // the board cannot be played or saved as it is
        Warning,  // it can, but most likely not as meant
    };
    Severity severity = Severity::Error;
    std::optional<Square> square;  // none for the board as a whole
    std::string text;
    bool IsError() const { return severity == Severity::Error; }
};

// Every fault of a board drawn in the editor: a level without its guid, name or title (the
// editor gives them on saving), its gadgets declared or not. Errors first, then warnings;
// of each, those of the board as a whole first, then those on squares in map order.
std::vector<BoardFault> CheckBoard(const LevelData& board);

// The gadgets a board uses, in unlock order: what its level file declares.
std::vector<PuzzleGadget> GadgetsUsed(const LevelData& board);

// What a search of the board model found.
struct SearchVerdict {
    enum class State : std::uint8_t {
        Searching,
        Solved,      // par known; dead ends too when every position was met
        NoSolution,  // every position met, none complete
        NotProven,   // the positions ran out before an answer
    };
    State state = State::Searching;
    int par = 0;
    std::size_t positions = 0;  // distinct positions met, the start among them
    std::size_t deadEnds = 0;   // positions from which the board can no longer be solved
    bool complete = false;      // every position reachable was met
    std::size_t limit = 0;
    std::vector<model::Move> solution;  // a shortest solution, when solved

    // "Par 7 - 1,240 positions, 62% dead ends", "No solution", "Not proven within 200,000
    // positions"; a board solved whose positions ran out first: "Par 7 - over 200,000
    // positions"; while searching: "Searching - 12,000 positions so far".
    std::string Text() const;
    int DeadEndPercent() const;
};

// A breadth-first search of every position from the board's start, with the dead ends
// counted back from the complete positions once all are met. It never runs past the slice
// it is given.
class VerdictSearch {
  public:
    // The editor's limit: a second's work at most on a desktop.
    static constexpr std::size_t kMostPositions = 300'000;

    VerdictSearch(BoardModel model, std::size_t mostPositions = kMostPositions);
    ~VerdictSearch();
    VerdictSearch(const VerdictSearch&) = delete;
    VerdictSearch& operator=(const VerdictSearch&) = delete;

    // Expands up to `positions` positions; gives whether the search is over.
    bool Step(std::size_t positions);
    bool Done() const;
    // The answer so far: Searching until Done.
    SearchVerdict Verdict() const;

  private:
    struct Store;
    std::unique_ptr<Store> store_;
};

// Thousands with commas: 1240 as "1,240".
std::string CountText(std::size_t count);

}  // namespace glissade
