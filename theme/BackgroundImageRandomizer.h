#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace glissade {

// Places the picture behind a level, once, at creation: which of `Sprites`, how large,
// where and at what angle are drawn from a generator seeded with the scene's name, so a
// scene shows the same background on every visit, on every build. The entity's sprite
// shows the picture; its scale, position and angle are set in its parent's frame.
class BackgroundImageRandomizer : public engine::ComponentBase<BackgroundImageRandomizer> {
  public:
    std::vector<std::string> Sprites;

    struct Placement {
        std::size_t index = 0;  // into Sprites
        int scale = 4;          // 4 to 7
        int x = 0;              // -10 to 9
        int y = 0;              // -10 to 9
        int angle = 0;          // degrees, -90 to 89
    };
    // What the scene named `sceneName` gets from `count` pictures (count above 0), drawn in
    // this order: the picture, the scale, x, y, the angle.
    static Placement PlacementFor(std::string_view sceneName, std::size_t count);

    void OnCreate() override;
};

}  // namespace glissade
