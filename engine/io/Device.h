#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

// The machine's model name as the system reports it, or "Linux <machine>" when it
// reports none.
std::string DeviceModel();

// A random version-4 GUID: 36 characters, lower-case hex in groups of 8-4-4-4-12.
std::string NewGuid();
// A version-4 GUID made of four 32-bit words from any source of random words (a seeded one
// names the same things the same every time).
std::string GuidFromWords(const std::array<std::uint32_t, 4>& words);

}  // namespace engine
