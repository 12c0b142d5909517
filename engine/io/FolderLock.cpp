#include "engine/io/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

FolderLock::FolderLock([[maybe_unused]] const std::filesystem::path& folder) {
#ifndef __EMSCRIPTEN__
    const std::filesystem::path file =
        (folder.empty() ? std::filesystem::path(".") : folder) / kFileName;
    // Never a link or anything but a regular file: the lock file is ours alone.
    const int fd = ::open(file.c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    struct stat found {};
    if (::fstat(fd, &found) != 0 || !S_ISREG(found.st_mode)) {
        ::close(fd);
        return;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
#endif
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);  // lets the lock go
}

}  // namespace engine
