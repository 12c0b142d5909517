#pragma once

#include <string>

namespace engine {

// The machine's model name as the system reports it, or "Linux <machine>" when it
// reports none.
std::string DeviceModel();

// A random version-4 GUID: 36 characters, lower-case hex in groups of 8-4-4-4-12.
std::string NewGuid();

}  // namespace engine
