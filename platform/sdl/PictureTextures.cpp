/*
 * Keeps uploaded textures in three caches: one slot per picture name, resampled copies by name and
 * size, and patterned tiles by both names and the place in the pattern. The lookups go through
 * Load, which fills the slot and settles whether the picture exists; the slot's image is then the
 * source for what is derived from it. The caches own the textures and hand out plain pointers.
 * Refresh belongs before a frame's lookups, since it destroys what came from replaced pictures.
 */
#include "platform/sdl/PictureTextures.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"
#include "platform/sdl/MipLevels.h"
#include "platform/sdl/PatternedTile.h"
#include "platform/sdl/Resample.h"
#include "platform/sdl/SdlError.h"

namespace platform {

PictureTextures::PictureTextures(SDL_Renderer& renderer, const engine::PictureRegistry& pictures)
    : renderer_(renderer), pictures_(pictures), version_(pictures.Version()) {}

void PictureTextures::Refresh() {
    if (pictures_.Version() == version_)
        return;
    version_ = pictures_.Version();
    // Only what was made from a picture since replaced goes: pictures added as the game
    // runs (level previews, drawn a few a frame) leave the others uploaded.
    std::set<std::string> changed;
    for (auto it = slots_.begin(); it != slots_.end();) {
        // A replaced picture is told by its address: the registry no longer gives the image the
        // slot was made from. Removed pictures count as well. Erasing the slot takes its dissolve
        // textures along.
        if (pictures_.Find(it->first) != it->second.image) {
            changed.insert(it->first);
            it = slots_.erase(it);
        } else {
            ++it;
        }
    }
    if (changed.empty())
        return;
    std::erase_if(resampled_,
                  [&](const auto& entry) { return changed.contains(std::get<0>(entry.first)); });
    // A patterned tile holds pixels of two pictures, so a change to either makes it stale. Looking
    // through slots_ was enough to find the names, as entries join this map and resampled_ only
    // after Load made their slots.
    std::erase_if(patterned_, [&](const auto& entry) {
        return changed.contains(std::get<0>(entry.first)) ||
               changed.contains(std::get<1>(entry.first));
    });
}

// A missing picture gets no slot, so it is looked up again on each call and found once it is
// registered; only the warning is remembered. The returned pointer stays good while other slots
// are added, because an unordered_map does not move its elements.
PictureTextures::Slot* PictureTextures::Load(const std::string& name) {
    if (auto it = slots_.find(name); it != slots_.end())
        return &it->second;
    const engine::Image* image = pictures_.Find(name);
    if (!image) {
        if (warned_.insert(name).second)
            engine::log::Warning("no picture named \"{}\"; sprites using it are not drawn", name);
        return nullptr;
    }
    Slot slot;
    slot.image = image;
    slot.levels = UploadLevels(name, *image, SDL_BLENDMODE_BLEND);
    return &slots_.emplace(name, std::move(slot)).first->second;
}

SDL_Texture* PictureTextures::Pick(const Levels& levels, float minification) {
    // The level nearest in size to the screen, so that no texture is shrunk to less than
    // about two thirds or enlarged beyond one and a half times its size.
    const float last = static_cast<float>(levels.size() - 1);
    // The rounding is done on the power of two: 2.8 has a log2 of about 1.49 and takes the half
    // size, 3 has about 1.58 and takes the quarter size. The last level serves whatever is drawn
    // smaller still.
    const float level =
        minification > 1 ? std::min(last, std::round(std::log2(minification))) : 0.0f;
    return levels[static_cast<std::size_t>(level)].get();
}

SDL_Texture* PictureTextures::Find(const std::string& name, float minification) {
    Slot* slot = Load(name);
    return slot ? Pick(slot->levels, minification) : nullptr;
}

SDL_Texture* PictureTextures::FindResampled(const std::string& name, int width, int height) {
    Slot* slot = Load(name);
    if (!slot || width <= 0 || height <= 0)
        return nullptr;
    // At its own size the picture needs no copy and takes no place among the kept ones.
    if (width == slot->image->width && height == slot->image->height)
        return slot->levels.front().get();
    auto key = std::make_tuple(name, width, height);
    if (auto it = resampled_.find(key); it != resampled_.end()) {
        it->second.lastUsed = ++uses_;
        return it->second.texture.get();
    }
    // Room is made before the new entry goes in, so the map holds at most kResampledKept. The
    // entry with the lowest lastUsed was asked for longest ago; its texture is destroyed, so a
    // pointer from an earlier call may end here.
    if (resampled_.size() >= kResampledKept) {
        resampled_.erase(std::min_element(
            resampled_.begin(), resampled_.end(),
            [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; }));
    }
    Resampled entry{Upload(name, Resample(*slot->image, width, height), SDL_BLENDMODE_BLEND),
                    ++uses_};
    return resampled_.emplace(std::move(key), std::move(entry)).first->second.texture.get();
}

SDL_Texture* PictureTextures::FindPatterned(const std::string& tile, const std::string& pattern,
                                            int column, int row, float minification) {
    Slot* tileSlot = Load(tile);
    Slot* patternSlot = Load(pattern);
    if (!tileSlot || !patternSlot)
        return nullptr;
    const PatternPeriod period = Period(*tileSlot->image, *patternSlot->image);
    // Negative cells land in the period as well: with 3 columns, column -1 gives 2.
    const int c = ((column % period.columns) + period.columns) % period.columns;
    const int r = ((row % period.rows) + period.rows) % period.rows;
    auto key = std::make_tuple(tile, pattern, c, r);
    auto it = patterned_.find(key);
    if (it == patterned_.end()) {
        it = patterned_
                 .emplace(std::move(key),
                          UploadLevels(tile + " with " + pattern,
                                       Compose(*tileSlot->image, *patternSlot->image, c, r),
                                       SDL_BLENDMODE_BLEND))
                 .first;
    }
    return Pick(it->second, minification);
}

PictureTextures::Dissolved PictureTextures::FindDissolved(const std::string& name, int step,
                                                          float minification) {
    if (step <= 0 || step >= kDissolveSteps)
        throw std::out_of_range("dissolve step out of range");
    Slot* slot = Load(name);
    if (!slot)
        return {};
    const auto index = static_cast<std::size_t>(step);
    // Both sets of levels are made together, so an empty remaining stands for the edges too. The
    // DissolvePattern is built once per slot and shared by its steps.
    if (slot->remaining[index].empty()) {
        if (!slot->pattern)
            slot->pattern = std::make_unique<DissolvePattern>(*slot->image);
        const float amount = static_cast<float>(step) / kDissolveSteps;
        slot->remaining[index] =
            UploadLevels(name, slot->pattern->Remaining(*slot->image, amount), SDL_BLENDMODE_BLEND);
        slot->edges[index] =
            UploadLevels(name, slot->pattern->Edge(*slot->image, amount), SDL_BLENDMODE_ADD);
    }
    return {Pick(slot->remaining[index], minification), Pick(slot->edges[index], minification)};
}

PictureTextures::Levels PictureTextures::UploadLevels(const std::string& name,
                                                      const engine::Image& image,
                                                      SDL_BlendMode mode) {
    // Checked before MipLevels reads the pixels.
    Levels levels;
    levels.push_back(Upload(name, image, mode));
    std::vector<engine::Image> smaller = MipLevels(image);
    for (std::size_t i = 1; i < smaller.size(); ++i)
        levels.push_back(Upload(name, smaller[i], mode));
    return levels;
}

TexturePtr PictureTextures::Upload(const std::string& name, const engine::Image& image,
                                   SDL_BlendMode mode) {
    const auto expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    // SDL reads height rows of width * 4 bytes without knowing how long the buffer is, so the size
    // has to match before the upload.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        throw std::invalid_argument("picture \"" + name + "\" is " + std::to_string(image.width) +
                                    " x " + std::to_string(image.height) + " pixels but holds " +
                                    std::to_string(image.rgba.size()) + " bytes");
    }
    TexturePtr texture(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, image.width, image.height));
    if (!texture)
        ThrowSdlError("cannot make a texture for picture \"" + name + "\"");
    if (SDL_UpdateTexture(texture.get(), nullptr, image.rgba.data(), image.width * 4) != 0)
        ThrowSdlError("cannot upload picture \"" + name + "\"");
    SDL_SetTextureBlendMode(texture.get(), mode);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

}  // namespace platform
