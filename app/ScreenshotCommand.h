#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Command.h"
#include "play/Options.h"

namespace glissade {

struct ScreenshotOptions {
    std::string scene;  // a level's name or file, on its own or after "level:"
    std::filesystem::path out;
    std::string size = "1280x720";
    int frames = 30;
    // Moves played first; the picture is taken `frames` frames after the last one starts.
    std::vector<std::string> flicks;
    // Leave the level (as its back button does) after the flicks: the picture shows the
    // scene transition `frames` frames in.
    bool leave = false;
    bool hint = false;  // ask for a hint once the flicks have ended
    // Play a shortest solution (the board model's) after the flicks: the level's
    // completion, or a made level's, for the picture.
    bool solve = false;
    // The screen's density the game is told, dots an inch (the display's when not given):
    // a phone's, say 420, lays the home screen out as on a phone.
    std::optional<float> dpi;
    // Draw the level in this colour scheme (a position in the scheme list) instead of its own.
    std::optional<int> scheme;
    // Taps with the mouse at window pixels "X,Y" from the top left, each a few frames
    // apart, after the flicks: a screen's buttons pressed, its panels opened.
    std::vector<std::string> taps;
};

inline constexpr const char* kOnlyPng = "screenshots are written as PNG only: give a .png file";

// Whether the file name ends in .png, in any case.
bool IsPngFile(const std::filesystem::path& file);

// The level a scene names: "level:NAME", "level:FILE", or NAME or FILE on its own.
std::string LevelOfScene(const std::string& scene);

// Renders a scene through SDL's offscreen driver into a PNG file.
int RunScreenshot(const CommonOptions& common, const ScreenshotOptions& options);

// The screenshot command, on the command line.
Command AddScreenshotCommand(const CommandLine& line);

}  // namespace glissade
