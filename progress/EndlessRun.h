#pragma once

#include <string>

namespace glissade {

// One endless run: generated level after generated level, the par rising by one every
// three levels from 3. The run ends when the player leaves a level or restarts one level
// for the fifth time; its length is the levels solved.
class EndlessRun {
  public:
    static constexpr int kFirstPar = 3;
    static constexpr int kLevelsAPar = 3;
    // Beyond this random boards of a par seldom come in the time a level is played, so the
    // par stays here: the run goes on, as long as ever, at the daily's hardest.
    static constexpr int kMostPar = 14;
    static constexpr int kRestartsThatEnd = 5;

    // The par of the level at `index` (0 for the first).
    static int ParOf(int index);

    int Level() const { return solved_; }  // the level being played, from 0
    int Par() const { return ParOf(solved_); }
    int LevelsSolved() const { return solved_; }
    int Restarts() const { return restarts_; }
    bool Over() const { return over_; }

    // The level played is solved: the next comes.
    void Solved();
    // The level is restarted; gives whether that ended the run.
    bool Restarted();
    // The player left the level: the run is over.
    void Left() { over_ = true; }

  private:
    int solved_ = 0;
    int restarts_ = 0;  // of the level being played
    bool over_ = false;
};

}  // namespace glissade
