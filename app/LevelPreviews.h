#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "engine/render/Image.h"
#include "progress/LevelManager.h"

namespace platform {
class SdlFrontEnd;
}

namespace glissade {

// The picture name of a level's preview.
std::string LevelPreviewName(const std::string& levelName);

// A picture of the level as it starts, drawn from its file by the game's own renderer
// (the level is built in an engine of its own and never played). Drawn once: a preview
// the registry already has is kept. Gives the picture's name.
std::string AddLevelPreview(platform::SdlFrontEnd& frontEnd, engine::PictureRegistry& pictures,
                            const GameAssets& assets, const LevelData& level, int size = 256);

// The previews of all these levels (the catalogue's, as the game's scenes read them).
void AddLevelPreviews(platform::SdlFrontEnd& frontEnd, engine::PictureRegistry& pictures,
                      const GameAssets& assets,
                      const std::vector<std::shared_ptr<const LevelData>>& levels, int size = 256);

}  // namespace glissade
