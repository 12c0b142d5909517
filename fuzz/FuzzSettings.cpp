// libFuzzer target: the settings decoder (the binary-formatter stream of settings.save).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/serialization/Nrbf.h"
#include "progress/SavedSettings.h"
#include "progress/UserSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const glissade::UserSettings settings = glissade::SavedSettings::Decode(bytes);
        const glissade::UserSettings again =
            glissade::SavedSettings::Decode(glissade::SavedSettings::Encode(settings));
        if (!(again == settings))
            __builtin_trap();
    } catch (const engine::nrbf::FormatError&) {
        // Damaged, truncated or foreign: the game plays on with the default settings.
    }
    return 0;
}
