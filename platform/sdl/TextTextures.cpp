/*
 * Renders texts into white textures and measures them, keeping the results in maps so that
 * repeated frames needn't do the work again. Find and FindLine settle on a point size and share
 * Render; the Line measuring methods use the same fonts. Each weight has one font object whose
 * size changes as needed, so a font has to be fetched through Sized just before use. EndFrame
 * advances the frame count stamped on used entries and drops the stale ones.
 */
#include "platform/sdl/TextTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "platform/sdl/SdlError.h"

namespace platform {

namespace {

constexpr int kMeasuringPoints = 64;
// Counted in EndFrame calls: a text last used at frame 10 goes when the count reaches 131.
constexpr std::uint64_t kKeepFrames = 120;

}  // namespace

TextTextures::TextTextures(SDL_Renderer& renderer, const Fonts& fonts)
    : renderer_(renderer), regular_(Open(fonts.regular)), bold_(Open(fonts.bold)) {
    regularHeightPerPoint_ = static_cast<float>(TTF_FontHeight(regular_.get())) / kMeasuringPoints;
    boldHeightPerPoint_ = static_cast<float>(TTF_FontHeight(bold_.get())) / kMeasuringPoints;
    // Open has loaded both fonts at this size, so Sized has nothing to change for it.
    regularPoints_ = boldPoints_ = kMeasuringPoints;
}

FontPtr TextTextures::Open(const std::filesystem::path& file) {
    FontPtr font(TTF_OpenFont(file.string().c_str(), kMeasuringPoints));
    if (!font)
        ThrowSdlError("cannot open the font " + file.string());
    return font;
}

TTF_Font* TextTextures::Sized(int points, bool bold) {
    TTF_Font* font = bold ? bold_.get() : regular_.get();
    int& current = bold ? boldPoints_ : regularPoints_;
    // Changing the size empties the font's glyph cache: only when it is another size.
    if (current != points && TTF_SetFontSize(font, points) == 0)
        current = points;
    return font;
}

TextTextures::Text TextTextures::Find(const std::string& text, int pixelHeight, bool bold) {
    if (text.empty() || pixelHeight <= 0)
        return {};
    pixelHeight = std::min(pixelHeight, kMaxPixelHeight);
    const float perPoint = bold ? boldHeightPerPoint_ : regularHeightPerPoint_;
    // If a font measured 80 pixels at 64 points, perPoint is 1.25 and a height of 50 gives 40
    // points. Tiny heights can round to 0, hence the minimum of 1.
    const int points = std::max(1, static_cast<int>(std::lround(pixelHeight / perPoint)));
    return Render(text, points, bold, false);
}

TextTextures::Text TextTextures::FindLine(const std::string& line, int fontPixels, bool bold) {
    if (line.empty() || fontPixels <= 0)
        return {};
    return Render(line, std::min(fontPixels, kMaxPixelHeight), bold, true);
}

// The returned texture belongs to its entry in entries_, so callers must not destroy it or keep it
// past an EndFrame that may drop it. A failed text isn't stored: each call tries again, but the
// warning comes once per text, whatever its size or weight.
TextTextures::Text TextTextures::Render(const std::string& text, int points, bool bold,
                                        bool oneLine) {
    Key key{text, points, bold, oneLine};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.text;
    }

    TTF_Font* font = Sized(points, bold);
    // Wrapping at width 0 breaks lines only at newlines.
    SurfacePtr surface(
        oneLine ? TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255})
                : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, 0));
    TexturePtr texture;
    if (surface)
        texture.reset(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
    if (!texture) {
        // A text that cannot be drawn (too long for a texture, say) must not stop the game.
        if (failed_.insert(text).second)
            engine::log::Warning("cannot draw the text \"{}\": {}", text, SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    Entry entry;
    // The raw pointer is taken before the texture moves into the entry, since the local owner is
    // null afterwards.
    entry.text = {texture.get(), surface->w, surface->h, static_cast<float>(TTF_FontHeight(font))};
    entry.texture = std::move(texture);
    entry.lastUsed = frame_;
    return entries_.emplace(std::move(key), std::move(entry)).first->second.text;
}

float TextTextures::LineWidth(std::string_view line, int fontPixels, bool bold) {
    if (line.empty() || fontPixels <= 0)
        return 0;
    fontPixels = std::min(fontPixels, kMaxPixelHeight);
    // TTF_SizeUTF8 needs a terminated string, which a string_view doesn't promise, so the key's
    // own copy is what gets measured.
    auto key = std::make_tuple(std::string(line), fontPixels, bold);
    if (auto it = widths_.find(key); it != widths_.end()) {
        it->second.lastUsed = frame_;
        return it->second.width;
    }
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(Sized(fontPixels, bold), std::get<0>(key).c_str(), &width, &height) != 0)
        width = 0;
    widths_.emplace(std::move(key), Width{static_cast<float>(width), frame_});
    return static_cast<float>(width);
}

float TextTextures::LineHeight(int fontPixels, bool bold) {
    fontPixels = std::clamp(fontPixels, 1, kMaxPixelHeight);
    auto it = lineMetrics_.find({fontPixels, bold});
    if (it == lineMetrics_.end()) {
        TTF_Font* font = Sized(fontPixels, bold);
        it = lineMetrics_
                 .emplace(std::make_pair(fontPixels, bold),
                          std::make_pair(static_cast<float>(TTF_FontHeight(font)),
                                         static_cast<float>(TTF_FontLineSkip(font))))
                 .first;
    }
    return it->second.first;
}

float TextTextures::LineSpacing(int fontPixels, bool bold) {
    // Makes sure the entry for the same clamped size exists, so that at() finds it.
    LineHeight(fontPixels, bold);
    return lineMetrics_.at({std::clamp(fontPixels, 1, kMaxPixelHeight), bold}).second;
}

void TextTextures::EndFrame() {
    // lineMetrics_ is not pruned: sizes are clamped to 1 to 512 in two weights, so it can't pass
    // 1024 entries.
    ++frame_;
    std::erase_if(entries_,
                  [&](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
    std::erase_if(widths_,
                  [&](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
}

}  // namespace platform
