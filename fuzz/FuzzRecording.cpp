// libFuzzer target: the recording reader (the JSON of a move recording).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recording/LevelRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    try {
        const glissade::LevelRecording recording = glissade::RecordingFromJson(json, "fuzz.json");
        // What we read we can write back, and it reads the same.
        const glissade::LevelRecording again =
            glissade::RecordingFromJson(glissade::RecordingToJson(recording), "again.json");
        if (!(again == recording))
            __builtin_trap();
    } catch (const glissade::RecordingError&) {
        // Malformed JSON or a key of the wrong type: the replay tester names the file.
    }
    return 0;
}
