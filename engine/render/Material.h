#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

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
};

}  // namespace engine
