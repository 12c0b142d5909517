#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "progress/SaveGameFile.h"

namespace glissade {

// The library our persistent classes are recorded under, as a .NET build of the game's
// code library would name it, so that files pass between the two.
inline constexpr const char* kGameLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The save game as a binary-formatter stream, and back. Decoding fills in members an
// older file lacks; it throws on anything damaged or foreign.
std::string EncodeSaveGameFile(const SaveGameFile& save);
SaveGameFile DecodeSaveGameFile(std::string_view bytes, const std::filesystem::path& saveLocation);

}  // namespace glissade
