#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "progress/LevelManager.h"
#include "progress/SceneReference.h"
#include "recording/LevelRecording.h"

namespace glissade {

// What the test harness plays: the recordings of data/recordings/ in their three groups,
// the canary levels and the report interval of data/testing.toml.
struct HarnessData {
    std::vector<RecordingText> completeRecordings;
    std::vector<RecordingText> stressTestRecordings;
    std::vector<RecordingText> canaryRecordings;
    std::vector<SceneReference> canaryLevels;
    int sendReportMinutes = 60;
};

// Reads testing.toml of the content folder against the catalogue (a canary level it does
// not know is a ContentError) and every *.json of the recordings folder's complete/,
// stress/ and canary/ subfolders, in file-name order. A missing subfolder is an empty
// group; the texts are read, not parsed: an unreadable recording is the harness's finding.
HarnessData LoadHarnessData(const std::filesystem::path& contentFolder,
                            const std::filesystem::path& recordingsFolder,
                            const LevelManager& catalogue);

}  // namespace glissade
