/*
 * Runs the engine in an SDL window, or off screen, and hands it the desktop's or browser's
 * services. Building the front end starts SDL, opens the window, picks a renderer and installs a
 * draw hook and platform callbacks in the engine; destroying it takes them out again. Each frame
 * reads events into the engine's input, steps the engine by the time since the last frame, plays
 * the queued sounds and presents the picture. The same scene renderer also draws into a texture
 * when a picture is wanted as pixels instead of on the window.
 */
#include "platform/sdl/SdlFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "platform/sdl/FrameTimeRecorder.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlError.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/UrlOpener.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace platform {

namespace {

// A long stall (a breakpoint, the window being dragged) must not become one huge step.
constexpr double kMaxFrameSeconds = 0.1;

bool EnvironmentSet(const char* name) {
    // A variable that is set but empty counts as not set, so DISPLAY="" is treated like no DISPLAY
    // at all.
    const char* value = std::getenv(name);
    return value && *value;
}

// A player without a display would otherwise get no window and no word why, or a window
// SDL quietly keeps in memory.
[[noreturn]] void ThrowNoDisplay(std::string_view reason) {
    throw std::runtime_error(
        "no display found, so the game cannot open its window\n(" + std::string(reason) +
        ").\n"
        "Run it under a virtual display:\n"
        "  xvfb-run glissade play\n"
        "or use a command that needs no display:\n"
        "  glissade simulate LEVEL --flick X,Y,DX,DY   plays moves, prints the outcome\n"
        "  glissade screenshot LEVEL --out FILE.png    draws with SDL's offscreen driver");
}

// Offscreen runs skip every display check. Otherwise a failed start is reported as a missing
// display, with the caught message kept as the reason in brackets. ThrowNoDisplay does not return,
// so the catch branch needs no result.
SdlLibraries StartLibraries(const WindowOptions& options) {
    if (options.offscreen)
        return SdlLibraries(true);
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // Asking SDL anyway would only add its complaints about each driver it tries.
    if (!EnvironmentSet("SDL_VIDEODRIVER") && !EnvironmentSet("DISPLAY") &&
        !EnvironmentSet("WAYLAND_DISPLAY")) {
        ThrowNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
#endif
    try {
        return SdlLibraries(false);
    } catch (const std::runtime_error& e) {
        ThrowNoDisplay(e.what());
    }
}

WindowPtr OpenWindow(const WindowOptions& options, bool headless) {
    // SDL falls back to a driver that draws in memory when no display answers; unless that
    // was asked for, the player would look at nothing.
    if (headless && !options.offscreen && !EnvironmentSet("SDL_VIDEODRIVER"))
        ThrowNoDisplay("no display answered");
    if (options.width <= 0 || options.height <= 0) {
        throw std::invalid_argument("window size must be positive, not " +
                                    std::to_string(options.width) + " x " +
                                    std::to_string(options.height));
    }
    // With high DPI allowed, the drawable can have more pixels than the window size asked for
    // here. Drawing code must therefore use DrawableSize and not the width and height from the
    // options.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowPtr window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                      flags));
    if (!window)
        ThrowSdlError("cannot open a window");
    return window;
}

// Tries a vsynced accelerated renderer first and falls back to software with a warning; a headless
// run goes straight to software. Both requests ask for texture targets because Render draws into
// one. The software renderer is created without the vsync flag, so presenting does not pace the
// frames there.
RendererPtr OpenRenderer(SDL_Window& window, bool headless) {
    if (!headless) {
        RendererPtr renderer(SDL_CreateRenderer(
            &window, -1,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
        if (renderer)
            return renderer;
        engine::log::Warning("no accelerated renderer ({}); drawing in software", SDL_GetError());
    }
    RendererPtr renderer(
        SDL_CreateRenderer(&window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    if (!renderer)
        ThrowSdlError("cannot create a renderer");
    return renderer;
}

// Turns a difference of performance counter readings into seconds: at 10,000,000 counts a second,
// 160,000 counts are 0.016 s.
double Seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// Owns the SDL objects and lends the engine callbacks, several of which capture this object. It
// cannot be copied, as a copy would leave those callbacks pointing at the first one.
class SdlFrontEnd::Impl {
  public:
    // The members are built in the order they are declared, each from the ones before it. A
    // library, window or renderer that fails throws before the body runs, so the engine is never
    // left with a hook into a half-built front end.
    Impl(engine::Engine& engine, const WindowOptions& options)
        : engine_(engine),
          libraries_(StartLibraries(options)),
          window_(OpenWindow(options, libraries_.Headless())),
          renderer_(OpenRenderer(*window_, libraries_.Headless())),
          scene_(*renderer_, engine.Pictures()),
          fixedFrameSeconds_(options.fixedFrameSeconds),
          safeArea_(options.safeArea),
          screenDpi_(options.screenDpi) {
        engine_.Input().safeArea = options.safeArea;
        // Without this option audio_ stays empty and RunFrame leaves the sound queue alone.
        if (options.audio)
            audio_.emplace(engine.Sounds());
        engine_.SetDrawHook([this] { DrawToWindow(); });
#ifdef __EMSCRIPTEN__
        engine_.Platform().openUrl = [](const std::string& url) {
            // SDL_OpenURL returns 0 on success, and the callback turns that into true.
            if (SDL_OpenURL(url.c_str()) == 0)
                return true;
            engine::log::Warning("cannot open {}: {}", url, SDL_GetError());
            return false;
        };
#else
        // SDL's own opener reports success however its xdg-open ends; ours watches it.
        urlOpener_.emplace(options.urlOpener);
        engine_.Platform().openUrl = [this](const std::string& url) {
            return urlOpener_->Open(url);
        };
#endif
#ifdef __EMSCRIPTEN__
        // A page cannot hide itself; the nearest is to leave it, and only when the player
        // asked the browser to go back (leaving the page on Escape would surprise).
        engine_.Platform().sendToBackground = [this] {
            if (browserBack_)
                web::LeaveThroughHistory();
        };
#else
        engine_.Platform().sendToBackground = [this] { SDL_MinimizeWindow(window_.get()); };
#endif
        engine_.Platform().clipboardText = [] {
            std::string text;
            // SDL allocates the returned text and the caller must free it, so it is copied into
            // the string first. A null result gives an empty string.
            if (char* held = SDL_GetClipboardText()) {
                text = held;
                SDL_free(held);
            }
            return text;
        };
        engine_.Platform().setClipboardText = [](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) == 0)
                return true;
            engine::log::Warning("cannot put text on the clipboard: {}", SDL_GetError());
            return false;
        };
#ifdef __EMSCRIPTEN__
        // The page's clipboard is the browser's.
        engine_.Platform().clipboardText = [] {
            return web::AskText("Paste the level's code or link here");
        };
        engine_.Platform().setClipboardText = [](const std::string& text) {
            return web::CopyText(text);
        };
        engine_.Platform().shareLink = [](const std::string& title, const std::string& url) {
            return web::ShareLink(title, url);
        };
        engine_.Platform().askText = [](const std::string& question, const std::string& current) {
            return web::AskText(question, current);
        };
        engine_.Platform().pageAddress = [] { return web::PageAddress(); };
#endif
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    // The hook and callbacks capture this object, so they are removed before any member is
    // destroyed. Assigning an empty value resets the whole Platform, including callbacks set by
    // other code.
    ~Impl() {
        engine_.SetDrawHook({});
        engine_.Platform() = {};
    }

    bool RunFrame();
    engine::Image Capture();
    engine::Image Render(const engine::Scene& scene, int width, int height);
    FrameStats Stats() const {
        return frameTimes_.Stats();
    }
    // The value is stored as well as passed on, because PollEvents writes safeArea_ into the input
    // each frame and would otherwise undo the change.
    void SetSafeArea(engine::ScreenInsets insets) {
        safeArea_ = insets;
        engine_.Input().safeArea = insets;
    }
    void SetWindowSize(int width, int height) {
        SDL_SetWindowSize(window_.get(), width, height);
    }

  private:
    void PollEvents();
    void ToggleFullscreen();
    void DrawToWindow();
    SDL_Point DrawableSize() const;

    engine::Engine& engine_;
    // The order of these four declarations matters: members are destroyed in reverse, so the
    // scene's textures go before their renderer, the renderer before its window, and the window
    // before the libraries.
    SdlLibraries libraries_;
    WindowPtr window_;
    RendererPtr renderer_;
    SceneRenderer scene_;
    SdlInput input_;
    std::optional<SdlAudio> audio_;
    FrameTimeRecorder frameTimes_;
    // When set, replaces the measured time between frames, so that runs do not depend on the
    // clock.
    std::optional<double> fixedFrameSeconds_;
    engine::ScreenInsets safeArea_;
    std::optional<float> screenDpi_;
#ifdef __EMSCRIPTEN__
    std::array<int, 4> pageMeasuredAt_{};  // drawable and window sizes the page was measured at
    float pageDpi_ = 0;
    engine::ScreenInsets pageSafeArea_;
#endif
#ifndef __EMSCRIPTEN__
    std::optional<UrlOpener> urlOpener_;
#endif
    // Counter reading at the start of the last frame; 0 means that no frame has run yet.
    Uint64 lastFrameStart_ = 0;
    // Set by SDL_QUIT and never cleared, so RunFrame returns false from then on.
    bool closed_ = false;
#ifdef __EMSCRIPTEN__
    // This frame's back key came from the browser's back.
    bool browserBack_ = false;
#endif
};

SDL_Point SdlFrontEnd::Impl::DrawableSize() const {
    SDL_Point size{0, 0};
    if (SDL_GetRendererOutputSize(renderer_.get(), &size.x, &size.y) != 0)
        ThrowSdlError("cannot read the window's pixel size");
    return size;
}

void SdlFrontEnd::Impl::ToggleFullscreen() {
    // The desktop full screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test recognises
    // both kinds of full screen. Passing 0 goes back to a window.
    const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::log::Warning("cannot switch full screen: {}", SDL_GetError());
}

// Prepares the input for a new frame, then applies the waiting events to it. Both sizes are passed
// on because they can differ: a window of 800 x 600 may have 1600 x 1200 pixels.
void SdlFrontEnd::Impl::PollEvents() {
    const SDL_Point drawable = DrawableSize();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
    engine::InputState& input = engine_.Input();
    input_.BeginFrame(input, drawable.x, drawable.y, windowWidth, windowHeight);
    input.safeArea = safeArea_;
    if (screenDpi_)
        input.screenDpi = *screenDpi_;

#ifdef __EMSCRIPTEN__
    // The page's density and safe area change with the phone's orientation and the page's
    // zoom, and both resize the canvas: they are asked of the page again only then (asking
    // makes the browser work out the page's style). The browser's back is the phone's back
    // key.
    const std::array<int, 4> size{drawable.x, drawable.y, windowWidth, windowHeight};
    // The stored sizes start at zero, so the first frame with a real size always measures the
    // page.
    if (size != pageMeasuredAt_) {
        pageMeasuredAt_ = size;
        pageDpi_ = web::ScreenDpi();
        pageSafeArea_ = web::SafeArea();
    }
    if (!screenDpi_)
        input.screenDpi = pageDpi_;
    // The page's insets count only while the front end's own are at their default; insets given by
    // the caller win.
    if (safeArea_ == engine::ScreenInsets{})
        input.safeArea = pageSafeArea_;
    // Assigned every frame, so a back press lasts for one frame. The sendToBackground callback
    // reads the flag during that frame.
    browserBack_ = web::TakeBackPress();
    if (browserBack_)
        input.keysDown.push_back(engine::Key::Back);
#else
    // Asked each frame for the display the window is on now, so moving it to another monitor
    // updates the density. If the query fails or gives 0, the input's value is left as it is.
    float dpi = 0;
    if (!screenDpi_ &&
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_.get()), &dpi, nullptr, nullptr) == 0 &&
        dpi > 0)
        input.screenDpi = dpi;
#endif

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Key repeats are ignored for F11, or holding it down would keep switching back and forth.
        // Quit and F11 events still go on to the input like all others.
        if (event.type == SDL_QUIT)
            closed_ = true;
        else if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F11)
            ToggleFullscreen();
        input_.Apply(event, input);
    }
}

// Returns false once the window is closed. The second check drops the frame in which the quit
// event arrived, so the engine does not run after it.
bool SdlFrontEnd::Impl::RunFrame() {
    if (closed_)
        return false;
    const Uint64 start = SDL_GetPerformanceCounter();
    PollEvents();
    if (closed_)
        return false;
    // The first frame has no earlier one to measure from and takes the engine's headless step.
    // Later ones measure from start to start, which includes the work and the wait for the
    // display.
    double elapsed =
        lastFrameStart_ == 0 ? engine::Time::kHeadlessFrame : Seconds(start - lastFrameStart_);
    if (fixedFrameSeconds_)
        elapsed = *fixedFrameSeconds_;
    lastFrameStart_ = start;

#ifndef __EMSCRIPTEN__
    // Failed links are announced before the engine's frame, so listeners have heard of them when
    // it runs.
    if (urlOpener_ && urlOpener_->Running() > 0) {
        for (const std::string& url : urlOpener_->Poll())
            engine_.Platform().urlOpenFailed.Raise(url);
    }
#endif
    const Uint64 workStart = SDL_GetPerformanceCounter();
    // A stall of 2.5 s becomes a step of 0.1 s. A fixed frame time passes through the same limit,
    // so 0.25 s is cut to 0.1 s as well.
    engine_.RunFrame(std::clamp(elapsed, 0.0, kMaxFrameSeconds));
    // The renderer batches its work until asked; flushing here counts the drawing as
    // this frame's work instead of as part of waiting for the display.
    SDL_RenderFlush(renderer_.get());
    // Played after the engine's frame, so sounds requested in it start without waiting for the
    // next one.
    if (audio_)
        audio_->Play(engine_.SoundRequests());
    // Recorded in milliseconds and before presenting, so the wait for vsync does not count as
    // work.
    frameTimes_.Record(Seconds(SDL_GetPerformanceCounter() - workStart) * 1000.0);
    SDL_RenderPresent(renderer_.get());
    return true;
}

void SdlFrontEnd::Impl::DrawToWindow() {
    const SDL_Point size = DrawableSize();
    if (size.x <= 0 || size.y <= 0)
        return;  // minimised
    scene_.Draw(engine_.CurrentScene(), size.x, size.y);
}

// Draws the current scene afresh at the window's pixel size instead of copying what the window
// shows.
engine::Image SdlFrontEnd::Impl::Capture() {
    const SDL_Point size = DrawableSize();
    if (size.x <= 0 || size.y <= 0)
        throw std::runtime_error("cannot capture a window without pixels");
    return Render(engine_.CurrentScene(), size.x, size.y);
}

// Draws the scene into a temporary texture of the given size and reads it back as RGBA. The
// window's size plays no part, so any size the renderer can make a texture of will do.
engine::Image SdlFrontEnd::Impl::Render(const engine::Scene& scene, int width, int height) {
    const SDL_Point size{width, height};
    // Reading the window back is unreliable with some drivers; a texture target gives the
    // exact colours that were drawn.
    TexturePtr target(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, size.x, size.y));
    if (!target)
        ThrowSdlError("cannot create a texture to capture into");
    if (SDL_SetRenderTarget(renderer_.get(), target.get()) != 0)
        ThrowSdlError("cannot draw into a texture");
    // Points the renderer back at the window however the function ends, including by the
    // exceptions below. Being declared after the texture, it is destroyed first, so the texture is
    // no longer the target when it goes.
    struct RestoreTarget {
        SDL_Renderer* renderer;
        ~RestoreTarget() { SDL_SetRenderTarget(renderer, nullptr); }
    } restore{renderer_.get()};

    scene_.Draw(scene, size.x, size.y);
    engine::Image image;
    image.width = size.x;
    image.height = size.y;
    // Four bytes per pixel, multiplied as size_t so that large pictures do not overflow int: 1920
    // x 1080 needs 8,294,400 bytes.
    image.rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    // The picture's scale is the inverse of the camera's: 0.01 units per pixel gives 100 pixels
    // per unit. Without a camera, the image keeps its default.
    if (auto* camera = scene.FindObjectOfType<engine::Camera>()) {
        const float unitsPerPixel =
            camera->UnitsPerPixel({static_cast<float>(size.x), static_cast<float>(size.y)});
        if (unitsPerPixel > 0)
            image.pixelsPerUnit = 1 / unitsPerPixel;
    }
    // Must happen while the texture is still the target, since SDL reads from the current one. SDL
    // converts from the texture's ARGB format to bytes in the order red, green, blue, alpha; the
    // last argument is the length of a row in bytes.
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             size.x * 4) != 0) {
        ThrowSdlError("cannot read the captured picture back");
    }
    return image;
}

SdlFrontEnd::SdlFrontEnd(engine::Engine& engine, WindowOptions options)
    : impl_(std::make_unique<Impl>(engine, options)) {}

// Defined here, where Impl is complete, because destroying the pointer needs the full type.
SdlFrontEnd::~SdlFrontEnd() = default;

void SdlFrontEnd::SetWindowSize(int width, int height) {
    impl_->SetWindowSize(width, height);
}

bool SdlFrontEnd::RunFrame() {
    return impl_->RunFrame();
}

// Queues a move to the position and then the button change, as a real mouse would send them.
// Nothing reaches the input until the next RunFrame polls the queue, so a press and a release
// queued together arrive in the same frame.
void SdlFrontEnd::PressMouse(int x, int y, bool down) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// Runs frames until the window is closed. The callback may be empty; it is called after each
// completed frame, but not after the call that finds the window closed.
void SdlFrontEnd::Run(const std::function<void()>& afterFrame) {
    while (impl_->RunFrame()) {
        if (afterFrame)
            afterFrame();
    }
}

engine::Image SdlFrontEnd::Render(const engine::Scene& scene, int width, int height) {
    return impl_->Render(scene, width, height);
}

engine::Image SdlFrontEnd::Capture() {
    return impl_->Capture();
}

FrameStats SdlFrontEnd::Stats() const {
    return impl_->Stats();
}

void SdlFrontEnd::SetSafeArea(engine::ScreenInsets insets) {
    impl_->SetSafeArea(insets);
}

}  // namespace platform
