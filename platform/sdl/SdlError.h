#pragma once

#include <string_view>

namespace platform {

// Throws std::runtime_error with `what` and SDL's description of the last failure (the
// TTF and image libraries report through the same place).
[[noreturn]] void ThrowSdlError(std::string_view what);

}  // namespace platform
