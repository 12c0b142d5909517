#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "recording/LevelRecorder.h"
#include "recording/LevelRecording.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {

// Plays flicks (column, row, dx, dy in map directions) on a level with the move recorder
// switched on, and gives the recording as written to the data folder: the level must be
// completed by the last flick, so that the recorder writes it.
inline LevelRecording RecordCompletedPlay(std::string_view levelText,
                                          const std::vector<std::array<int, 4>>& flicks) {
    TempFolder folder;
    auto recorder = std::make_shared<LevelRecorder>(nullptr, folder.Path());
    recorder->Active = true;
    GameAssets assets = ShippedAssets();
    assets.levelRecorder = recorder;
    LevelHarness level(levelText, assets);
    for (const auto& [column, row, dx, dy] : flicks) {
        level.Flick(column, row, dx, dy);
        EXPECT_TRUE(level.RunUntilIdle());
    }
    EXPECT_TRUE(level.Moves().IsLevelComplete());
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        written.push_back(entry.path());
    if (written.size() != 1) {
        ADD_FAILURE() << "expected one recording file, found " << written.size();
        return {};
    }
    return ReadRecordingFile(written.front());
}

}  // namespace glissade::testing
