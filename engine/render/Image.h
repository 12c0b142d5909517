#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture in memory: straight (not premultiplied) RGBA, 8 bits a channel, rows from the
// top. `pixelsPerUnit` tells how many pixels make one world unit at scale 1, so that
// drawing can pick the right size.
struct Image {
    int width = 0;
    int height = 0;
    float pixelsPerUnit = 128;
    std::vector<std::uint8_t> rgba;

    std::uint8_t* Pixel(int x, int y) {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                                 4;
    }
};

// The pictures sprites and tiles name, made once at start-up.
class PictureRegistry {
  public:
    void Add(std::string name, std::shared_ptr<const Image> image) {
        pictures_[std::move(name)] = std::move(image);
        ++version_;
    }
    const Image* Find(const std::string& name) const {
        auto it = pictures_.find(name);
        return it == pictures_.end() ? nullptr : it->second.get();
    }
    const std::map<std::string, std::shared_ptr<const Image>>& All() const { return pictures_; }
    std::uint64_t Version() const { return version_; }

  private:
    std::map<std::string, std::shared_ptr<const Image>> pictures_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
