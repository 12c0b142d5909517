// libFuzzer target: the save game decoder (the binary-formatter stream of gameSave.save).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/serialization/Nrbf.h"
#include "progress/SaveGameFile.h"
#include "progress/SaveGameFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        // Decoding touches no file: the location is only where a later Save() would write.
        const glissade::SaveGameFile save = glissade::DecodeSaveGameFile(bytes, "gameSave.save");
        // What we read we can write back, and it reads the same (a NaN scroll position
        // compares unequal to itself, so it is left out of the comparison).
        glissade::SaveGameFile comparable = save;
        if (comparable.levelMenuScrollPosition &&
            *comparable.levelMenuScrollPosition != *comparable.levelMenuScrollPosition)
            comparable.levelMenuScrollPosition.reset();
        glissade::SaveGameFile again =
            glissade::DecodeSaveGameFile(glissade::EncodeSaveGameFile(comparable), "gameSave.save");
        if (!(again == comparable))
            __builtin_trap();
    } catch (const engine::nrbf::FormatError&) {
        // Damaged, truncated or foreign: the game starts a new save instead.
    }
    return 0;
}
