#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// The folder where the game keeps its files: `override` when given, else
// $XDG_DATA_HOME/glissade, else ~/.local/share/glissade. Created when missing.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override);

// The whole file, or nothing when it cannot be read or is no regular file.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Why a bounded read gave no bytes.
enum class FileReadError {
    None,
    Missing,         // nothing at the path (a link to nothing is NotRegularFile)
    NotRegularFile,  // a folder, a FIFO, a device, a socket, a link to nothing
    TooLarge,        // more than the limit
    ReadFailed,      // the system refused (permissions, I/O)
};

struct FileRead {
    std::string bytes;  // the whole file when `error` is None
    FileReadError error = FileReadError::None;
    int systemError = 0;       // errno, for Missing and ReadFailed
    std::string foundKind;     // for NotRegularFile: "a directory", "a FIFO", ...
    std::size_t maxBytes = 0;  // the limit the read was given

    bool Ok() const { return error == FileReadError::None; }
    // What went wrong, to follow the file's name: "is a directory, not a regular file".
    std::string Describe() const;
};

// Reads at most `maxBytes` of a regular file (a link to one is followed). Never blocks on
// a FIFO or a device and never reads more than `maxBytes` + 1 bytes, however large the
// file claims or turns out to be; a file over the limit is TooLarge.
FileRead ReadFileLimited(const std::filesystem::path& path, std::size_t maxBytes);

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old or the
// new file: write a temporary file beside it, flush it to disk, rename it over the target.
// A link is written through: the file it leads to is replaced, in that file's folder, and
// the link stays (a link to nothing gets the file it names). A folder, a FIFO, a device or
// a socket is never replaced: the write is refused with FileWriteRefused. Temporary files
// of this naming that a killed writer left beside the target are removed.
// Throws std::system_error when any step fails; the target is then untouched.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// A write refused because the path holds something that is no regular file.
class FileWriteRefused : public std::system_error {
  public:
    FileWriteRefused(const std::filesystem::path& path, const std::string& reason);
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// Where `path` leads once every link on the way is followed: `path` itself when it is no
// link. The result may not exist (a link to nothing). Throws std::system_error on a loop.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// Moves the regular file `path` aside to "<name>.<label>-YYYY-MM-DDTHHMMSS" (UTC, and "-2",
// "-3", ... when that name is taken) in its own folder, so that what replaces it does not
// cost its contents; a link is followed and the file it leads to is moved. Returns the new
// path. Throws std::system_error when the file cannot be moved.
std::filesystem::path SetAside(const std::filesystem::path& path, std::string_view label);

}  // namespace engine
