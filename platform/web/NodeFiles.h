#pragma once

#include <string>

#include "engine/render/Image.h"

// Files a build tool of the browser build writes, run by node (NODERAWFS): what the page's
// files need that the page itself never does. Only the browser build has these.
namespace platform::web {

// Writes `image` as a PNG file at `path`, compressed with node's zlib. Throws when the file
// cannot be written.
void WritePng(const std::string& path, const engine::Image& image);

}  // namespace platform::web
