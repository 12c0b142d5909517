#pragma once

namespace platform {

// Holds SDL's video and event subsystems and SDL_ttf open for as long as it lives.
class SdlLibraries {
  public:
    // With `offscreen`, the offscreen video driver is used whatever the environment says.
    explicit SdlLibraries(bool offscreen);
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
    ~SdlLibraries();

    // Whether the video driver shows nothing (offscreen or dummy).
    bool Headless() const { return headless_; }

  private:
    bool headless_ = false;
};

}  // namespace platform
