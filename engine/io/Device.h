#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The machine's model name as the system reports it, or "Linux <machine>" when it
// reports none.
std::string DeviceModel();

// A random version-4 GUID: 36 characters, lower-case hex in groups of 8-4-4-4-12.
std::string NewGuid();
// A version-4 GUID made of four 32-bit words from any source of random words (a seeded one
// names the same things the same every time).
std::string GuidFromWords(const std::array<std::uint32_t, 4>& words);

// What bounds the memory this process may still take: the machine's physical memory, and
// what the address-space (RLIMIT_AS) and data (RLIMIT_DATA) limits leave above what the
// process takes already. The limits count addresses reserved and not yet used as well.
struct MemoryBound {
    std::uint64_t bytes = 0;
    bool countsReserved = false;  // a limit, which counts addresses reserved ahead too
    std::string what;             // "the machine's 15.6 GB of memory", ...
};
std::vector<MemoryBound> MemoryBounds();

// "1.5 GB", "640 MB": a size in bytes as a person reads it (powers of 1024).
std::string ByteSizeText(std::uint64_t bytes);

}  // namespace engine
