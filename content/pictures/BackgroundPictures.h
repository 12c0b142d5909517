#pragma once

#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace glissade {

// The large, soft pictures behind a level's board (BackgroundImageRandomizer places one),
// white on transparent for tinting. Each is a motif four units square that fades out
// before its edges, so that however it is turned and scaled no border shows.
std::vector<std::string> BackgroundPictureNames();

void AddBackgroundPictures(engine::PictureRegistry& registry);

}  // namespace glissade
