#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

// The texture parameter that lays a picture over a sprite's or a tile layer's own, as a
// faint texture multiplied in: a tile layer lays it in world space, so that it runs on
// from one cell into the next.
inline constexpr const char* kPatternTexture = "_PatternTex";

// How a sprite is drawn: a named shader effect with named parameters, for example a
// dissolve with "_Amount" or a pattern overlay with "_PatternTex".
struct Material {
    std::string shader = "sprite";
    std::map<std::string, float> floats;
    std::map<std::string, std::string> textures;

    float GetFloat(const std::string& name, float fallback = 0) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    // The picture named by a texture parameter; empty when there is none.
    std::string GetTexture(const std::string& name) const {
        auto it = textures.find(name);
        return it == textures.end() ? std::string() : it->second;
    }
    void SetTexture(const std::string& name, std::string picture) {
        textures[name] = std::move(picture);
    }
};

}  // namespace engine
