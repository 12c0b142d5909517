#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace glissade::testing {

struct CommandResult {
    int status;
    std::string out;
};

// Runs the glissade program built beside the tests with `arguments` (shell words) and
// collects what it prints: standard output, and standard error too when `withErrors`.
inline CommandResult RunGlissade(const std::string& arguments, bool withErrors = true) {
    const std::string command = std::string(GLISSADE_EXECUTABLE) + " " + arguments +
                                (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, "cannot start " + command};
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The lines of a command's output, without their line feeds.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace glissade::testing
