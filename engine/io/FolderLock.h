#pragma once

#include <filesystem>

namespace engine {

// Holds a lock of a folder for as long as it lives, so that two processes working on the
// same folder (two games, two commands on one data folder) take turns at reading and
// writing it. The lock is an advisory lock on a file "glissade.lock" in the folder, made
// when missing; it is let go when the holder ends, however it ends. Where no lock can be
// had (a read-only folder, a browser's storage, where one page is the only writer) the
// holder goes on without one: Held() says which. Not to be nested: a second lock of the
// same folder, even in the same process, waits for the first to be let go.
class FolderLock {
  public:
    static constexpr const char* kFileName = "glissade.lock";

    // Waits for the lock of `folder` ("." when empty).
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace engine
