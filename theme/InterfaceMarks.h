#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Scene;
}

namespace glissade {

// What a screen shows the player that must stand out from what it is drawn on: every
// text, every icon and the filled part of every bar of the scene's canvases, as the
// interface renderer would draw them now, each with the colour it is drawn in and the
// colour beneath its middle (the images drawn before it there, over the world's colour).
// What the legibility checks read, so that they judge the colours the screens really use.
struct InterfaceMark {
    enum class Kind { Text, Icon, Bar };
    Kind kind = Kind::Text;
    std::string where;     // the entity's path from its canvas: "Completion Dialog/Heading"
    std::string what;      // the text, or the picture's name
    engine::Color colour;  // opaque: drawn with its alpha over `under`
    engine::Color under;   // opaque
};

struct InterfaceMarkOptions {
    // What shows behind every canvas where no image covers it (the camera's background).
    engine::Color world{0, 0, 0, 1};
    // Pictures that are pictures, not marks in one colour (a level's preview): drawn, and
    // counted beneath what lies over them, but not judged themselves.
    std::function<bool(const std::string& picture)> isPicture;
};

// Every mark of the scene's active canvases on `screen`, in drawing order. Fully clear
// texts and images (hidden, or not yet faded in) are left out; an icon is judged by the
// colour along its outline (the opaque pixels next to clear ones), which is what meets
// the ground, or, for a picture whose rim is of another colour, by the band a few pixels
// inside it where that stands out better; an image sliced as a panel is a ground for what lies on
// it, not a mark, unless it is the filled part of a progress bar. Marks of a button that cannot be
// pressed now (shown disabled) are left out: a disabled control is dimmed on purpose.
std::vector<InterfaceMark> InterfaceMarks(const engine::Scene& scene,
                                          const engine::UiScreen& screen,
                                          const engine::PictureRegistry& pictures,
                                          const InterfaceMarkOptions& options = {});

}  // namespace glissade
