#pragma once

#include <string>

#include "engine/sequence/Sequence.h"
#include "recording/LevelMove.h"
#include "recording/LevelRecording.h"
#include "testing/LevelPlayer.h"

namespace glissade {

class ITestController;

// Replays a recording in its level, straight on the blocks (the drag rules are not asked),
// and checks move by move that the level still plays as it did: the same draggable
// blocks, the moved block and every bot where the recording says before and after, and
// the level complete at the end if the recording completed it. The first difference is
// reported and ends the replay.
class LevelPlayerRecorded : public engine::ComponentBase<LevelPlayerRecorded, LevelPlayer> {
  public:
    // Loads the recording's level (from LevelManager, by guid) and replays it; reports to
    // `controller`, which must outlive the sequence, and always ends with exactly one
    // TestCompleted. A level the catalogue or the engine does not know is a problem too.
    engine::Sequence TestRecording(ITestController& controller, LevelRecording recording);

    // "Problem with level '...' recorded at TICKS moveIndex: N: description\n", followed by
    // the move's JSON when moveIndex names a move.
    static std::string ProblemText(const LevelRecording& recording, int moveIndex,
                                   const std::string& description);

  private:
    // The first difference between the bots and their recorded states, or empty.
    std::string CheckBots(const std::vector<RecordedBlockState>& states, bool start) const;
};

}  // namespace glissade
