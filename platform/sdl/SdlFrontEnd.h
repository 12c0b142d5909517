#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "platform/sdl/FrameStats.h"

namespace platform {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title = "Glissade";
    // A hidden window drawn by the software renderer, for screenshots and tests; also
    // chosen when SDL_VIDEODRIVER=offscreen.
    bool offscreen = false;
    // Game time each frame advances by; by default the real time that passed. A fixed step
    // makes screenshots and scripted play repeatable however slowly the frames are drawn.
    std::optional<double> fixedFrameSeconds;
    // The screen's safe-area insets in drawable pixels, handed to the game's input state
    // every frame (SDL 2.26 reports none: a desktop window has none, and tests and
    // screenshots set them to look at a notched phone).
    engine::ScreenInsets safeArea;
    // The screen's density in dots an inch, told to the game instead of the display's
    // (screenshots and tests look at a phone's screen this way).
    std::optional<float> screenDpi = std::nullopt;
    // Plays the engine's sound requests; without a device the game goes on silent.
    bool audio = true;
    // The desktop's opener of links, the address added as its last argument; when it ends
    // in failure the engine's platform raises urlOpenFailed. (A page opens links through
    // the browser.)
    std::vector<std::string> urlOpener = {"xdg-open"};

    // A hidden window of this size that draws pictures: SDL's software renderer, a fixed
    // headless frame step so that what it shows repeats exactly, and no sound device held.
    static WindowOptions Offscreen(int width, int height) {
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        options.fixedFrameSeconds = engine::Time::kHeadlessFrame;
        options.audio = false;
        return options;
    }
};

// The game in an SDL window: each frame feeds the window's events to the engine's input,
// runs the engine for the real time that passed and shows the current scene.
class SdlFrontEnd {
  public:
    // Throws std::runtime_error with SDL's reason when the window, the renderer or a font
    // cannot be had.
    SdlFrontEnd(engine::Engine& engine, WindowOptions options);
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;
    ~SdlFrontEnd();

    // One frame; false, without running it, once the window has been closed.
    bool RunFrame();
    // Frames until the window is closed, calling `afterFrame` after each.
    void Run(const std::function<void()>& afterFrame = {});

    // The current scene drawn at the window's pixel size, read back exactly.
    engine::Image Capture();
    // Draws any scene (one of another engine, such as a level built for its preview)
    // with this window's renderer and pictures into a picture of `width` x `height`.
    engine::Image Render(const engine::Scene& scene, int width, int height);
    // Writes the picture as a PNG file. The file is encoded in memory, written beside the
    // target under a temporary name and renamed over it, so that a failed write (a full
    // disk) leaves no truncated picture and no temporary file. A link is written through;
    // a target that is no regular file (a folder, a device) is refused. Throws
    // std::runtime_error (std::system_error for the file system) saying why.
    static void SavePng(const engine::Image& image, const std::filesystem::path& file);

    FrameStats Stats() const;

    // Replaces WindowOptions::safeArea from the next frame (and the next capture) on.
    void SetSafeArea(engine::ScreenInsets insets);
    // Resizes the window as the player's dragging its edge does (tools and tests); the game
    // sees the new size from the next frame, as it does any resize.
    void SetWindowSize(int width, int height);
    // The mouse's left button goes down or up at a window pixel (from the top left), as the
    // player's would: the next frame sees it (tools: a screenshot of a screen's panel).
    void PressMouse(int x, int y, bool down);

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
