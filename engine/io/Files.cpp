#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// The temporary files a write of `target` makes: "<name>.tmp" and a number.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    return target.filename().string() + ".tmp";
}

bool IsTemporaryOf(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A writer holds a lock on its temporary file from the moment it exists until it has been
// renamed, so that a temporary file nobody holds is one a killed writer left. The lock is
// taken after the file is made: a cleaner that comes in between removes it, which the
// writer sees as a file with no name left, and it starts over under another name.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    std::random_device entropy;
    for (int attempt = 0;; ++attempt) {
        temporary = target.parent_path() / (TemporaryPrefix(target) + std::to_string(entropy()));
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 8)
                continue;
            Fail("cannot create", temporary);
        }
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat made {};
        if (::fstat(fd, &made) == 0 && made.st_nlink == 0 && attempt < 8) {
            ::close(fd);
            continue;
        }
        return fd;
    }
}

// Removes the temporary files of `target` that no live writer holds: regular files of the
// exact naming only, never a link, and only the very file that was found unheld.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    const std::filesystem::path folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!IsTemporaryOf(name, prefix))
            continue;
        const std::filesystem::path candidate = target.parent_path() / name;
        struct stat found {};
        if (::lstat(candidate.c_str(), &found) != 0 || !S_ISREG(found.st_mode))
            continue;
        Descriptor fd(
            ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (fd.Get() < 0 || ::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode))
            continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;  // a writer is still at it, or no lock can be had: leave it
        struct stat now {};
        if (::lstat(candidate.c_str(), &now) == 0 && now.st_dev == opened.st_dev &&
            now.st_ino == opened.st_ino)
            ::unlink(candidate.c_str());
    }
}

}  // namespace

FileWriteRefused::FileWriteRefused(const std::filesystem::path& path, const std::string& reason)
    : std::system_error(std::make_error_code(std::errc::invalid_argument), path.string()),
      message_(fmt::format("{} {}; it is left as it is", path.string(), reason)) {}

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat found {};
        if (::lstat(at.c_str(), &found) != 0 || !S_ISLNK(found.st_mode))
            return at;
        std::string target(static_cast<std::size_t>(found.st_size > 0 ? found.st_size : 255) + 1,
                           '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n < 0)
            Fail("cannot read the link", at);
        if (static_cast<std::size_t>(n) >= target.size())
            continue;  // the link changed as it was read: look again
        target.resize(static_cast<std::size_t>(n));
        const std::filesystem::path next(target);
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    errno = ELOOP;
    Fail("cannot follow the links of", path);
}

void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path target = FollowLinks(path);
    struct stat found {};
    if (::lstat(target.c_str(), &found) == 0 && !S_ISREG(found.st_mode)) {
        throw FileWriteRefused(
            path, target == path ? fmt::format("is {}, not a regular file", KindOf(found.st_mode))
                                 : fmt::format("leads to {}, which is {}, not a regular file",
                                               target.string(), KindOf(found.st_mode)));
    }
    std::filesystem::path temporary;
    const int fd = CreateTemporary(target, temporary);
    const auto abandon = [&](const char* what, const std::filesystem::path& named, int saved) {
        ::unlink(temporary.c_str());
        ::close(fd);
        errno = saved;
        Fail(what, named);
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            abandon("cannot write", temporary, errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        abandon("cannot flush", temporary, errno);
    // Renamed while still open and locked: until it has its final name, a cleaner sees it
    // held.
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        abandon("cannot replace", path, errno);
    ::close(fd);  // flushed before the rename: what close could report now costs nothing
    RemoveStaleTemporaries(target);
}

namespace {

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}{:02}{:02}", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// Renames `from` to `to` unless something is at `to` already.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    struct stat taken {};
    if (::lstat(to.c_str(), &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::filesystem::path SetAside(const std::filesystem::path& path, std::string_view label) {
    const std::filesystem::path file = FollowLinks(path);
    struct stat found {};
    if (::lstat(file.c_str(), &found) != 0)
        Fail("cannot set aside", file);
    if (!S_ISREG(found.st_mode))
        throw FileWriteRefused(file,
                               fmt::format("is {}, not a regular file", KindOf(found.st_mode)));
    const std::string stem = fmt::format("{}.{}-{}", file.filename().string(), label, UtcStamp());
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path aside =
            file.parent_path() / (n == 1 ? stem : fmt::format("{}-{}", stem, n));
        if (RenameNoReplace(file, aside))
            return aside;
        if (errno != EEXIST)
            Fail("cannot set aside", file);
    }
    errno = EEXIST;
    Fail("cannot set aside", file);
}

}  // namespace engine
