/*
 * Finds the folder for saved data and moves whole files between disk and memory with POSIX calls.
 * Reads go through ReadFileLimited, which hands failures back as values in a FileRead; ReadFile is
 * the same read with the reason dropped. Writes and folder creation report failure by throwing
 * instead. Since errno carries the cause, it is copied before any cleanup call can overwrite it.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <random>
#include <system_error>

namespace engine {

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override) {
    std::filesystem::path folder;
    // A variable that is set but empty counts as unset and falls through to the next choice; with
    // neither usable, the folder sits under the current directory.
    if (override) {
        folder = *override;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = std::filesystem::path(xdg) / "glissade";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::filesystem::path(home) / ".local" / "share" / "glissade";
    } else {
        folder = std::filesystem::current_path() / "glissade-data";
    }
    std::filesystem::create_directories(folder);
    return folder;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // One below the largest size_t, because the reader adds 1 to the limit and the largest value
    // would wrap to 0.
    FileRead read = ReadFileLimited(path, std::numeric_limits<std::size_t>::max() - 1);
    if (!read.Ok())
        return std::nullopt;
    return std::move(read.bytes);
}

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

// Closes the descriptor however the read ends.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    // Two owners of one descriptor would close it twice, and the second close could hit a file
    // opened in between under the same number.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }

  private:
    int fd_;
};

// Builds a fresh result with empty bytes, so a read that fails halfway hands out no partial
// content.
FileRead Failed(FileReadError error, std::size_t maxBytes, int systemError = 0,
                std::string foundKind = {}) {
    FileRead read;
    read.error = error;
    read.maxBytes = maxBytes;
    read.systemError = systemError;
    read.foundKind = std::move(foundKind);
    return read;
}

}  // namespace

std::string FileRead::Describe() const {
    switch (error) {
        case FileReadError::None:
            return "was read";
        case FileReadError::Missing:
            return "does not exist";
        case FileReadError::NotRegularFile:
            return fmt::format("is {}, not a regular file", foundKind);
        case FileReadError::TooLarge:
            return fmt::format("is larger than the {} bytes allowed", maxBytes);
        case FileReadError::ReadFailed:
            return fmt::format("cannot be read ({})", std::generic_category().message(systemError));
    }
    return "cannot be read";
}

FileRead ReadFileLimited(const std::filesystem::path& path, std::size_t maxBytes) {
    // Look before opening: opening a FIFO or a device can block or have effects of its own.
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0) {
        // Copied at once, since the lstat below may set errno itself. When stat finds nothing but
        // lstat does, the path is a link whose target is gone.
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0)
            return Failed(FileReadError::NotRegularFile, maxBytes, error, "a link to nothing");
        return Failed(error == ENOENT ? FileReadError::Missing : FileReadError::ReadFailed,
                      maxBytes, error);
    }
    if (!S_ISREG(found.st_mode))
        return Failed(FileReadError::NotRegularFile, maxBytes, 0, KindOf(found.st_mode));

    // The path may have changed in between; O_NONBLOCK keeps a FIFO put there from
    // blocking the open, and what was opened is checked again.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        return Failed(FileReadError::ReadFailed, maxBytes, errno);
    if (::fstat(fd.Get(), &found) != 0)
        return Failed(FileReadError::ReadFailed, maxBytes, errno);
    if (!S_ISREG(found.st_mode))
        return Failed(FileReadError::NotRegularFile, maxBytes, 0, KindOf(found.st_mode));
    // Turns away a file that already admits to being too large before any of it is read.
    if (found.st_size > 0 && static_cast<std::uintmax_t>(found.st_size) > maxBytes)
        return Failed(FileReadError::TooLarge, maxBytes);

    // The size is a hint only (files under /proc claim none, a file may grow meanwhile):
    // read until the end or one byte past the limit, whichever comes first.
    const std::size_t cap = maxBytes + 1;
    FileRead read;
    read.maxBytes = maxBytes;
    std::string& bytes = read.bytes;
    // The spare byte lets the end show without growing the buffer: a 100-byte file under a limit
    // of 1000 gets 101 bytes, the first read fills 100 and the next returns 0.
    bytes.resize(std::min<std::size_t>(cap, static_cast<std::size_t>(found.st_size) + 1));
    std::size_t filled = 0;
    for (;;) {
        // A full buffer must grow before the next read, because a read of length 0 returns 0 and
        // would pass for the end of the file.
        if (filled == bytes.size()) {
            if (bytes.size() >= cap)
                break;
            bytes.resize(std::min(cap, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Failed(FileReadError::ReadFailed, maxBytes, errno);
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    // A file of exactly maxBytes passes; the one byte read beyond it is what proves a file too
    // large.
    if (filled > maxBytes)
        return Failed(FileReadError::TooLarge, maxBytes);
    bytes.resize(filled);
    return read;
}

namespace {

// Takes the cause from errno, so callers put their saved value back after closing and unlinking.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

}  // namespace

void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    std::random_device entropy;
    // Kept in the target's own folder because a rename cannot cross file systems. O_EXCL refuses a
    // name that already exists rather than overwriting it.
    const std::filesystem::path temporary =
        path.parent_path() / (path.filename().string() + ".tmp" + std::to_string(entropy()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail("cannot create", temporary);
    std::size_t written = 0;
    // A write may take just part of the data, so the loop goes on from what was accepted. Empty
    // input skips it and produces an empty file.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int saved = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            errno = saved;
            Fail("cannot write", temporary);
        }
        written += static_cast<std::size_t>(n);
    }
    const bool flushed = ::fsync(fd) == 0;
    const int flushError = errno;
    // The close comes first in the test so that it runs even after a failed flush; the flush's
    // error is then the one reported.
    if (::close(fd) != 0 || !flushed) {
        const int saved = flushed ? errno : flushError;
        ::unlink(temporary.c_str());
        errno = saved;
        Fail("cannot flush", temporary);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        Fail("cannot replace", path);
    }
}

}  // namespace engine
