#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/ui/TextMeasure.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

// Lines of text rendered once per (text, font size, weight) into white textures that
// drawing tints, and measured for the user interface's layout (engine::TextMeasure) with the
// same fonts at the same sizes. Texts not drawn or measured for a while are dropped, so a
// changing counter does not pile up textures.
class TextTextures : public engine::TextMeasure {
  public:
    // Open Sans, from Debian's fonts-open-sans (scripts/install-deps; the .deb depends on
    // it): clear at small sizes on phones and friendly at title sizes.
    struct Fonts {
        std::filesystem::path regular = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
        std::filesystem::path bold = "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf";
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
    // One line at a font size (em) of `fontPixels` pixels, its texture exactly as wide as
    // LineWidth says and LineHeight high, or none for empty text.
    Text FindLine(const std::string& line, int fontPixels, bool bold);
    // Called after each drawn picture: forgets texts unused for a while.
    void EndFrame();

    float LineWidth(std::string_view line, int fontPixels, bool bold) override;
    float LineHeight(int fontPixels, bool bold) override;
    float LineSpacing(int fontPixels, bool bold) override;

    // Taller text is drawn from a texture of this height, scaled up.
    static constexpr int kMaxPixelHeight = 512;

  private:
    struct Entry {
        TexturePtr texture;
        Text text;
        std::uint64_t lastUsed = 0;
    };
    // Text, font size in points (pixels a em), bold, one line.
    using Key = std::tuple<std::string, int, bool, bool>;
    struct Width {
        float width = 0;
        std::uint64_t lastUsed = 0;
    };

    FontPtr Open(const std::filesystem::path& file);
    Text Render(const std::string& text, int points, bool bold, bool oneLine);
    // The font of that weight set to `points`.
    TTF_Font* Sized(int points, bool bold);

    SDL_Renderer& renderer_;
    FontPtr regular_;
    FontPtr bold_;
    // Line height per point of each font, measured once, to pick the point size.
    float regularHeightPerPoint_ = 1;
    float boldHeightPerPoint_ = 1;
    int regularPoints_ = 0;
    int boldPoints_ = 0;
    std::map<Key, Entry> entries_;
    std::map<std::tuple<std::string, int, bool>, Width> widths_;
    std::map<std::pair<int, bool>, std::pair<float, float>> lineMetrics_;  // height, spacing
    std::set<std::string> failed_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
