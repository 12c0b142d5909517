#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "recording/LevelMove.h"

namespace glissade {

// The part of a move recorder that is written down: what a recording file holds, and what
// the replay tester reads back.
struct LevelRecording {
    bool Active = false;
    bool levelComplete = false;
    std::string levelName;
    std::string levelGuid;
    std::int64_t recordingTime = 0;  // 100 ns ticks since 0001-01-01 00:00, local time
    std::vector<LevelMove> moves;
    friend bool operator==(const LevelRecording&, const LevelRecording&) = default;
};

// A recording as the harness carries it before reading: its name (a file name) and text.
struct RecordingText {
    std::string name;
    std::string text;
};

// A recording that cannot be read: malformed JSON, or a key of the wrong type.
class RecordingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The largest recording file read: a move takes about a hundred bytes, so this is far
// beyond any real session, and a file that is larger is no recording.
inline constexpr std::size_t kMaxRecordingBytes = 16u << 20;

// What a recording holds at most, checked before any of it is taken in: one attempt at a
// level is a few dozen moves, a move about thirty values nested four deep, so a text beyond
// these is no recording, however it was made (sixteen mebibytes of empty objects would
// otherwise cost over a gigabyte to read).
inline constexpr std::size_t kMostRecordedMoves = 20'000;
inline constexpr std::size_t kMostRecordingValues = 40 * kMostRecordedMoves;
inline constexpr std::size_t kMostRecordingDepth = 16;

// The recording as compact JSON, every key present, keys in their fixed order.
std::string RecordingToJson(const LevelRecording& recording);
// One move object alone, as problem reports quote it.
std::string MoveToJson(const LevelMove& move);
// Copies the JSON's values over a new recording by key: a missing key keeps the new
// recording's value, an unknown key is ignored; but every move needs a MoveDirection, one of
// the eight (x and y each -1, 0 or 1, not both 0). Throws RecordingError saying what is
// wrong, before reading anything when the text is beyond the limits above; `source` names
// the text in that message (a file's path).
LevelRecording RecordingFromJson(std::string_view json, std::string_view source = "recording");
// The same from a file; a file that cannot be read (missing, no regular file, larger than
// kMaxRecordingBytes) is a RecordingError naming it.
LevelRecording ReadRecordingFile(const std::filesystem::path& file);

}  // namespace glissade
