#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"

namespace glissade {

struct ScreenshotOptions {
    std::string scene;  // "level:NAME" or "level:FILE"
    std::filesystem::path out;
    std::string size = "1280x720";
    int frames = 30;
    // Moves played first; the picture is taken `frames` frames after the last one starts.
    std::vector<std::string> flicks;
};

// Renders a scene through SDL's offscreen driver into a PNG file.
int RunScreenshot(const CommonOptions& common, const ScreenshotOptions& options);

}  // namespace glissade
