#include "engine/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

namespace engine {

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override) {
    std::filesystem::path folder;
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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

}  // namespace

void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    std::random_device entropy;
    const std::filesystem::path temporary =
        path.parent_path() / (path.filename().string() + ".tmp" + std::to_string(entropy()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail("cannot create", temporary);
    std::size_t written = 0;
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
