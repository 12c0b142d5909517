/*
 * Reads a record's file through a decoder given by the caller, and writes such a file whole. The
 * answer of LoadOwnFile has to be kept and passed to SaveOwnFile as `writable`, which is how a
 * file that could not be kept aside stays protected from later saves.
 */
#include "progress/OwnFile.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/io/Files.h"

namespace glissade {

bool LoadOwnFile(const std::filesystem::path& file, std::size_t maxBytes, std::string_view without,
                 Unreadable unreadable, const std::function<void(const std::string&)>& decode) {
    const engine::FileRead read = engine::ReadFileLimited(file, maxBytes);
    if (read.error == engine::FileReadError::Missing)
        return true;
    // Here there are no bytes to decode, and nothing is set aside. The caller's policy decides
    // whether the next save may replace the file.
    if (!read.Ok()) {
        engine::log::Warning("{} {}; playing on without {}", file.string(), read.Describe(),
                             without);
        // Something that is no regular file is never written over.
        return unreadable == Unreadable::WriteOverAFile &&
               read.error != engine::FileReadError::NotRegularFile;
    }
    // Whatever std::exception the decoder throws counts as damage, so it should change the
    // caller's record only once the whole text has proved good.
    try {
        decode(read.bytes);
        return true;
    } catch (const std::exception& e) {
        // A second try, since setting aside can fail too. If it works, the old content is kept
        // under another name and saving may go on; if not, the answer is false and the file stays
        // where it is.
        try {
            const std::filesystem::path aside = engine::SetAside(file, "damaged");
            engine::log::Warning(
                "{} is unreadable ({}); it is kept as {}, and play goes on "
                "without {}",
                file.string(), engine::Printable(e.what()), aside.string(), without);
            return true;
        } catch (const std::exception& failed) {
            engine::log::Warning(
                "{} is unreadable ({}) and cannot be kept aside ({}); play goes "
                "on without {}",
                file.string(), engine::Printable(e.what()), failed.what(), without);
            return false;
        }
    }
}

void SaveOwnFile(const std::filesystem::path& file, bool writable, const std::string& text) {
    // Tested before the write begins, so a refused save leaves the file untouched.
    if (!writable)
        throw std::runtime_error(file.string() + " is damaged and could not be kept aside");
    engine::WriteFileAtomic(file, text);
}

}  // namespace glissade
