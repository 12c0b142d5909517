#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <utility>

namespace glissade::testing {

// Things that may stand where the game expects one of its files.
inline void MakeFifo(const std::filesystem::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

// A file that claims `size` bytes and takes no room on disk.
inline void MakeSparseFile(const std::filesystem::path& path, std::uintmax_t size) {
    std::ofstream(path, std::ios::binary).put('\0');
    std::filesystem::resize_file(path, size);
}

// Runs `read` on a thread of its own. A read that is still stuck after a while on the FIFO
// at `fifo` fails the test and is set free by opening and closing the FIFO's other end,
// so that a regression shows as a failure instead of a run that never ends.
template <class Read>
auto WithoutBlockingOn(const std::filesystem::path& fifo, Read read) {
    auto result = std::async(std::launch::async, std::move(read));
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "reading blocked on the FIFO " << fifo;
        while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
    }
    return result.get();
}

// Bytes this process has asked the system to read so far, from /proc/self/io.
inline std::uintmax_t BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uintmax_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

}  // namespace glissade::testing
