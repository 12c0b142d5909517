#include "platform/sdl/TextTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "platform/sdl/SdlError.h"

namespace platform {

namespace {

constexpr int kMeasuringPoints = 64;
constexpr std::uint64_t kKeepFrames = 120;

}  // namespace

TextTextures::TextTextures(SDL_Renderer& renderer, const Fonts& fonts)
    : renderer_(renderer), regular_(Open(fonts.regular)), bold_(Open(fonts.bold)) {
    regularHeightPerPoint_ = static_cast<float>(TTF_FontHeight(regular_.get())) / kMeasuringPoints;
    boldHeightPerPoint_ = static_cast<float>(TTF_FontHeight(bold_.get())) / kMeasuringPoints;
}

FontPtr TextTextures::Open(const std::filesystem::path& file) {
    FontPtr font(TTF_OpenFont(file.string().c_str(), kMeasuringPoints));
    if (!font)
        ThrowSdlError("cannot open the font " + file.string());
    return font;
}

TextTextures::Text TextTextures::Find(const std::string& text, int pixelHeight, bool bold) {
    if (text.empty() || pixelHeight <= 0)
        return {};
    pixelHeight = std::min(pixelHeight, kMaxPixelHeight);
    Key key{text, pixelHeight, bold};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.text;
    }

    TTF_Font* font = bold ? bold_.get() : regular_.get();
    const float perPoint = bold ? boldHeightPerPoint_ : regularHeightPerPoint_;
    const int points = std::max(1, static_cast<int>(std::lround(pixelHeight / perPoint)));
    TTF_SetFontSize(font, points);
    // Wrapping at width 0 breaks lines only at newlines.
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, 0));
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
    entry.text = {texture.get(), surface->w, surface->h, static_cast<float>(TTF_FontHeight(font))};
    entry.texture = std::move(texture);
    entry.lastUsed = frame_;
    return entries_.emplace(std::move(key), std::move(entry)).first->second.text;
}

void TextTextures::EndFrame() {
    ++frame_;
    std::erase_if(entries_,
                  [&](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
}

}  // namespace platform
