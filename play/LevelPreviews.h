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

// The picture of the level as it starts, drawn as AddLevelPreview does but not registered.
std::shared_ptr<const engine::Image> DrawLevelPreview(platform::SdlFrontEnd& frontEnd,
                                                      const GameAssets& assets,
                                                      const LevelData& level, int size = 256);

// The catalogue's previews, drawn a few a frame as the game runs rather than all before the
// first frame (a hundred levels take a second or two, longer in a browser). Until its turn
// a level shows a blank picture of the same name, which its preview then replaces.
class LevelPreviewDrawer {
  public:
    LevelPreviewDrawer(engine::PictureRegistry& pictures, std::shared_ptr<const GameAssets> assets,
                       std::vector<std::shared_ptr<const LevelData>> levels, int size = 256);
    // Draws previews, in play order, for about `budgetMs` (one at least); false once all are.
    bool DrawSome(platform::SdlFrontEnd& frontEnd, double budgetMs);
    bool Done() const { return next_ >= levels_.size(); }

  private:
    engine::PictureRegistry& pictures_;
    std::shared_ptr<const GameAssets> assets_;
    std::vector<std::shared_ptr<const LevelData>> levels_;
    int size_;
    std::size_t next_ = 0;
};

// The previews of all these levels (the catalogue's, as the game's scenes read them).
void AddLevelPreviews(platform::SdlFrontEnd& frontEnd, engine::PictureRegistry& pictures,
                      const GameAssets& assets,
                      const std::vector<std::shared_ptr<const LevelData>>& levels, int size = 256);

}  // namespace glissade
