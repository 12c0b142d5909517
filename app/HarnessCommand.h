#pragma once

#include <filesystem>
#include <optional>

#include "app/Command.h"
#include "play/Options.h"

namespace glissade {

struct HarnessOptions {
    std::optional<int> passes;                        // without it the programme runs without end
    std::optional<std::filesystem::path> recordings;  // default: the content's recordings/
    std::optional<int> reportMinutes;                 // default: testing.toml's
};

// The test controller's programme headless: the stored recordings (complete, stress,
// canary), then random play of the canary levels and of every level in both modes, over
// and over. Problem texts go to standard output; the status is 0 when none was found.
int RunHarness(const CommonOptions& common, const HarnessOptions& options);

// The harness command, on the command line.
Command AddHarnessCommand(const CommandLine& line);

}  // namespace glissade
