#pragma once

// The files of the player's own beside the save game (the bests, the daily record, the
// results of the player's own levels): read once at the start, written whole on each change.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace glissade {

// What a file that is there but cannot be read (no regular file, too large, no access)
// allows: to be kept as it is, or written over by the next save unless it is no file at all.
enum class Unreadable { Keep, WriteOverAFile };

// Reads `file` and hands its text to `decode`, which throws what it finds wrong. A missing
// file, an unreadable one and a damaged one (kept aside under a dated name, as the save game
// does) leave the record fresh; each but the missing one is logged with what play goes on
// `without` ("the best results"). Gives whether the record may be saved over the file: not
// where what is there may be the player's and could not be kept aside.
bool LoadOwnFile(const std::filesystem::path& file, std::size_t maxBytes, std::string_view without,
                 Unreadable unreadable, const std::function<void(const std::string&)>& decode);

// Writes the record's text whole in place of the file; throws where the file must not be
// written over (see LoadOwnFile) or the write fails.
void SaveOwnFile(const std::filesystem::path& file, bool writable, const std::string& text);

}  // namespace glissade
