#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "platform/sdl/DissolvePattern.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

// The pictures of a registry as textures of one renderer, uploaded when first drawn and
// again after the registry changed. Each picture comes in sizes a quarter of an octave
// apart (platform/sdl/MipLevels), each made when first drawn, picked by how small it is
// drawn; dissolving versions are made on demand per step.
class PictureTextures {
  public:
    // Dissolves are shown in this many steps between whole and gone.
    static constexpr int kDissolveSteps = 10;

    struct Dissolved {
        SDL_Texture* remaining = nullptr;
        SDL_Texture* edge = nullptr;  // drawn additively
    };

    PictureTextures(SDL_Renderer& renderer, const engine::PictureRegistry& pictures);

    // Drops everything uploaded if the registry changed since the last call.
    void Refresh();
    // The picture's texture for drawing it `minification` times smaller than its own
    // pixels (picture pixels per screen pixel), or nullptr (with one warning per name)
    // when it does not exist.
    SDL_Texture* Find(const std::string& name, float minification = 1);
    // `step` from 1 to kDissolveSteps - 1: that many tenths of the picture are gone.
    Dissolved FindDissolved(const std::string& name, int step, float minification = 1);
    // The picture resampled to `width` x `height` pixels (platform/sdl/Resample), for
    // drawing pixel for pixel; the most recently used few sizes are kept.
    SDL_Texture* FindResampled(const std::string& name, int width, int height);
    // The tile picture with the pattern picture laid over it as it lies in the cell
    // (column, row) of a tile layer (platform/sdl/PatternedTile); nullptr when either
    // picture does not exist. Made once per tile, pattern and place within the pattern.
    SDL_Texture* FindPatterned(const std::string& tile, const std::string& pattern, int column,
                               int row, float minification = 1);

    // Resampled sizes kept.
    static constexpr std::size_t kResampledKept = 64;

  private:
    // A picture's sizes: the full size uploaded at once, the smaller ones when first drawn.
    struct Levels {
        std::string name;
        std::shared_ptr<const engine::Image> source;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        std::vector<TexturePtr> made;  // by level; null where not made yet
    };
    struct Slot {
        const engine::Image* image = nullptr;
        Levels levels;
        std::unique_ptr<DissolvePattern> pattern;
        std::array<Levels, kDissolveSteps> remaining;
        std::array<Levels, kDissolveSteps> edges;
    };

    Slot* Load(const std::string& name);
    Levels UploadLevels(const std::string& name, std::shared_ptr<const engine::Image> image,
                        SDL_BlendMode mode);
    TexturePtr Upload(const std::string& name, const engine::Image& image, SDL_BlendMode mode);
    SDL_Texture* Pick(Levels& levels, float minification);

    struct Resampled {
        TexturePtr texture;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer& renderer_;
    const engine::PictureRegistry& pictures_;
    std::uint64_t version_ = 0;
    std::unordered_map<std::string, Slot> slots_;
    std::map<std::tuple<std::string, int, int>, Resampled> resampled_;
    std::map<std::tuple<std::string, std::string, int, int>, Levels> patterned_;
    std::uint64_t uses_ = 0;
    std::set<std::string> warned_;
};

}  // namespace platform
