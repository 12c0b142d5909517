/*
 * Turns the registry's pictures into SDL textures when they are first asked for and keeps them for
 * later draws. The finders go through Load, which holds one slot per picture name; Pick then
 * chooses a size by how small the picture is drawn, and Upload makes the texture if that size is
 * new. Slots point straight at the registry's pictures, so Refresh has to run after the registry
 * changes and before the next find. The textures handed out stay owned by the caches here, and
 * callers should not keep them beyond the draw.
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
        // A picture counts as replaced when the registry now gives another address for its name,
        // or none. Its dissolve steps live in the slot and go with it.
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
    // A patterned tile is made from two pictures, so a change to either one makes it stale.
    std::erase_if(patterned_, [&](const auto& entry) {
        return changed.contains(std::get<0>(entry.first)) ||
               changed.contains(std::get<1>(entry.first));
    });
}

PictureTextures::Slot* PictureTextures::Load(const std::string& name) {
    if (auto it = slots_.find(name); it != slots_.end())
        return &it->second;
    const engine::Image* image = pictures_.Find(name);
    if (!image) {
        // The insert succeeds only the first time, so a missing picture is logged once, not on
        // every draw. No slot is made for it, so it is found as soon as the registry has it.
        if (warned_.insert(name).second)
            engine::log::Warning("no picture named \"{}\"; sprites using it are not drawn", name);
        return nullptr;
    }
    Slot slot;
    // The pointer passed below is built on an empty owner: it refers to the registry's picture and
    // never deletes it, while composed and dissolved pictures are truly owned through the same
    // field.
    slot.image = image;
    // The registry keeps the picture for as long as the slot lives (Refresh drops it first).
    slot.levels =
        UploadLevels(name, std::shared_ptr<const engine::Image>(std::shared_ptr<void>(), image),
                     SDL_BLENDMODE_BLEND);
    return &slots_.emplace(name, std::move(slot)).first->second;
}

// Sizes are made one by one as needed. At minification 3, log2(3) * 4 is 6.34, so level 6 is used
// if the picture goes that far: the list grows to seven entries and those between stay null until
// drawn.
SDL_Texture* PictureTextures::Pick(Levels& levels, float minification) {
    const auto level = static_cast<std::size_t>(MipLevelFor(*levels.source, minification));
    if (levels.made.size() <= level)
        levels.made.resize(level + 1);
    if (!levels.made[level]) {
        levels.made[level] =
            Upload(levels.name, MipLevel(*levels.source, static_cast<int>(level)), levels.mode);
    }
    return levels.made[level].get();
}

SDL_Texture* PictureTextures::Find(const std::string& name, float minification) {
    Slot* slot = Load(name);
    return slot ? Pick(slot->levels, minification) : nullptr;
}

SDL_Texture* PictureTextures::FindResampled(const std::string& name, int width, int height) {
    Slot* slot = Load(name);
    if (!slot || width <= 0 || height <= 0)
        return nullptr;
    // At its own size the picture needs no resampling; the front entry exists because UploadLevels
    // fills it first.
    if (width == slot->image->width && height == slot->image->height)
        return slot->levels.made.front().get();
    auto key = std::make_tuple(name, width, height);
    if (auto it = resampled_.find(key); it != resampled_.end()) {
        it->second.lastUsed = ++uses_;
        return it->second.texture.get();
    }
    if (resampled_.size() >= kResampledKept) {
        // The uses_ counter rises with each request, so the smallest lastUsed marks the size
        // unused for longest. Dropping it first keeps the cache within kResampledKept, but frees a
        // texture handed out earlier.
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
    // In C++ the remainder of a negative number is negative, so the period is added and the
    // remainder taken again: column -1 with a period of 3 gives -1, then 2, the last column of the
    // period to the left.
    const int c = ((column % period.columns) + period.columns) % period.columns;
    const int r = ((row % period.rows) + period.rows) % period.rows;
    auto key = std::make_tuple(tile, pattern, c, r);
    auto it = patterned_.find(key);
    if (it == patterned_.end()) {
        it = patterned_
                 .emplace(std::move(key),
                          UploadLevels(tile + " with " + pattern,
                                       std::make_shared<const engine::Image>(
                                           Compose(*tileSlot->image, *patternSlot->image, c, r)),
                                       SDL_BLENDMODE_BLEND))
                 .first;
    }
    return Pick(it->second, minification);
}

PictureTextures::Dissolved PictureTextures::FindDissolved(const std::string& name, int step,
                                                          float minification) {
    // Both ends are refused because there is nothing to dissolve: step 0 would be the whole
    // picture and kDissolveSteps none of it.
    if (step <= 0 || step >= kDissolveSteps)
        throw std::out_of_range("dissolve step out of range");
    Slot* slot = Load(name);
    if (!slot)
        return {};
    const auto index = static_cast<std::size_t>(step);
    if (!slot->remaining[index].source) {
        // The pattern depends only on the picture, so it is built at the first dissolve and shared
        // by the steps, which then follow one order of vanishing.
        if (!slot->pattern)
            slot->pattern = std::make_unique<DissolvePattern>(*slot->image);
        const float amount = static_cast<float>(step) / kDissolveSteps;
        slot->remaining[index] = UploadLevels(
            name,
            std::make_shared<const engine::Image>(slot->pattern->Remaining(*slot->image, amount)),
            SDL_BLENDMODE_BLEND);
        slot->edges[index] = UploadLevels(
            name, std::make_shared<const engine::Image>(slot->pattern->Edge(*slot->image, amount)),
            SDL_BLENDMODE_ADD);
    }
    return {Pick(slot->remaining[index], minification), Pick(slot->edges[index], minification)};
}

PictureTextures::Levels PictureTextures::UploadLevels(const std::string& name,
                                                      std::shared_ptr<const engine::Image> image,
                                                      SDL_BlendMode mode) {
    // The full size goes up at once, so that a broken picture is refused before a smaller
    // size is made from it.
    Levels levels{name, std::move(image), mode, {}};
    // Reads through levels.source because image has been moved from. If the upload throws, the
    // caller has stored nothing yet, and the next request tries again.
    levels.made.push_back(Upload(name, *levels.source, mode));
    return levels;
}

TexturePtr PictureTextures::Upload(const std::string& name, const engine::Image& image,
                                   SDL_BlendMode mode) {
    // SDL is given only a pointer and a row length and reads width * 4 bytes for each row, so a
    // short buffer would be read past its end. A 2 x 3 picture must hold exactly 24 bytes. The
    // sides are widened before multiplying so that large ones do not overflow int.
    const auto expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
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
