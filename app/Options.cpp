/*
 * Turns the size text and the common options of a command line into checked values and an open
 * session.
 */
#include "app/Options.h"

#include <fmt/format.h>

#include <sstream>

#include "engine/io/Files.h"
#include "progress/GameSession.h"

namespace glissade {

bool ParseSize(const std::string& text, int& width, int& height) {
    std::istringstream in(text);
    char x = 0;
    std::string rest;
    // Reading one more word rejects trailing text: "1080x1920" passes, "1080x1920px" does not. The
    // outputs may have changed even when the result is false.
    if (!(in >> width >> x >> height) || x != 'x' || (in >> rest))
        return false;
    return width >= 16 && height >= 16 && width <= 8192 && height <= 8192;
}

bool ParseSizeOption(const std::string& text, int& width, int& height) {
    if (ParseSize(text, width, height))
        return true;
    fmt::print(stderr, "glissade: bad size '{}': write WIDTHxHEIGHT, for example 1080x1920\n",
               text);
    return false;
}

std::unique_ptr<GameSession> OpenSession(const CommonOptions& options) {
    return std::make_unique<GameSession>(engine::ResolveDataFolder(options.dataDir), options.seed);
}

}  // namespace glissade
