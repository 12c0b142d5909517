#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/sdl/SdlHandles.h"

namespace platform {

// Lines of text rendered once per (text, pixel height, weight) into white textures that
// drawing tints. Texts not drawn for a while are dropped, so a changing counter does not
// pile up textures.
class TextTextures {
  public:
    struct Fonts {
        std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    };

    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        float lineHeight = 0;  // pixels of the texture per line
    };

    // Needs TTF_Init; throws when a font cannot be opened.
    TextTextures(SDL_Renderer& renderer, const Fonts& fonts);

    // A texture whose lines are about `pixelHeight` pixels high, or none for empty text.
    Text Find(const std::string& text, int pixelHeight, bool bold);
    // Called after each drawn picture: forgets texts unused for a while.
    void EndFrame();

    // Taller text is drawn from a texture of this height, scaled up.
    static constexpr int kMaxPixelHeight = 512;

  private:
    struct Entry {
        TexturePtr texture;
        Text text;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool>;

    FontPtr Open(const std::filesystem::path& file);

    SDL_Renderer& renderer_;
    FontPtr regular_;
    FontPtr bold_;
    // Line height per point of each font, measured once, to pick the point size.
    float regularHeightPerPoint_ = 1;
    float boldHeightPerPoint_ = 1;
    std::map<Key, Entry> entries_;
    std::set<std::string> failed_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
