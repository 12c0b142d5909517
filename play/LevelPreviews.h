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
// (the level is built in an engine of its own and never played), its corners rounded: a
// square one (the completion dialog's) and one in the shape of the level's tile
// (TilePreviewName). Drawn once: previews the registry already has are kept. Gives the
// square picture's name.
std::string AddLevelPreview(platform::SdlFrontEnd& frontEnd, engine::PictureRegistry& pictures,
                            const GameAssets& assets, const LevelData& level, int size = 256);

// The two pictures of the level as it starts, `size` pixels wide, drawn as AddLevelPreview
// does but not registered.
struct LevelPreviewPictures {
    std::shared_ptr<const engine::Image> square;
    std::shared_ptr<const engine::Image> tile;
};
LevelPreviewPictures DrawLevelPreview(platform::SdlFrontEnd& frontEnd, const GameAssets& assets,
                                      const LevelData& level, int size = 256);

// The catalogue's previews, drawn a few a frame as the game runs rather than all before the
// first frame (a hundred levels take a second or two, longer in a browser). Until its turn
// a level shows a blank picture of the same name, which its preview then replaces.
class LevelPreviewDrawer {
  public:
    LevelPreviewDrawer(engine::PictureRegistry& pictures, std::shared_ptr<const GameAssets> assets,
                       std::vector<std::shared_ptr<const LevelData>> levels, int size = 256);
    // Draws previews, in play order, for about `budgetMs` (one at least); false once all are.
    // When the player's choice of colours has changed since, they are all drawn again.
    bool DrawSome(platform::SdlFrontEnd& frontEnd, double budgetMs);
    bool Done() const { return next_ >= levels_.size(); }

  private:
    engine::PictureRegistry& pictures_;
    std::shared_ptr<const GameAssets> assets_;
    std::vector<std::shared_ptr<const LevelData>> levels_;
    int size_;
    std::size_t next_ = 0;
    std::string drawnColours_;  // the choice they are drawn in

    std::string ChosenColours() const;
};

// The previews of all these levels (the catalogue's, as the game's scenes read them).
void AddLevelPreviews(platform::SdlFrontEnd& frontEnd, engine::PictureRegistry& pictures,
                      const GameAssets& assets,
                      const std::vector<std::shared_ptr<const LevelData>>& levels, int size = 256);

}  // namespace glissade
