#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "progress/LevelState.h"
#include "progress/SceneReference.h"
#include "theme/ColorScheme.h"

namespace glissade {

class GameSession;
class SceneMenuFull;

// One level's tile on the home screen: its preview, title, badge and gadget icons, and
// whether it is locked, open or solved; a solved one shows the player's best ("Best 6")
// and, when the best is at or under the level's par, the par mark. A tap opens an open
// level.
class SceneMenuIcon : public engine::ComponentBase<SceneMenuIcon> {
  public:
    engine::Handle<engine::RectTransform> ParentRectTransform;
    engine::Handle<engine::Entity> LockedView;
    engine::Handle<engine::Entity> CompletedView;
    engine::Handle<engine::Entity> GadgetView;
    std::vector<engine::Handle<engine::UIImage>> BadgeImages;
    // One gadget icon: an entity with a RectTransform and a UIImage.
    engine::Template GadgetPrefab;
    engine::Handle<engine::UIText> Title;
    // The card the tile is drawn on; it takes the level's backdrop colour, since the title
    // is in the level's interface colour.
    engine::Handle<engine::UIImage> Card;
    engine::Handle<engine::UIImage> PreviewImage;
    // The best result's label (a panel with the words on a child) and the par mark;
    // hidden until the level has a best.
    engine::Handle<engine::UIImage> BestPanel;
    engine::Handle<engine::UIText> BestText;
    engine::Handle<engine::UIImage> ParMark;
    std::string PreviewImageLocked;  // picture name

    engine::Handle<SceneMenuFull> sceneMenu;
    glissade::ColorScheme ColorScheme;
    // The catalogue and the player's progress.
    std::shared_ptr<GameSession> session;

    const glissade::SceneReference& SceneReference() const { return sceneReference_; }
    // Stores the level and takes its state.
    void SetSceneReference(const glissade::SceneReference& level);
    LevelState State() const { return state_; }

    // Fills the tile for a tile `width` canvas units wide.
    void UpdateMenuUI(float width);
    // The tap: an open level loads; a locked tile gives a short shake and nothing else.
    void LoadScene();

    void RemapReferences(engine::ReferenceRemap& remap) override;

    // "Best 6".
    static std::string BestCaption(int best) { return "Best " + std::to_string(best); }

    // The grey of a gadget not yet unlocked.
    static constexpr engine::Color kLockedGadgetColor{0.5f, 0.5f, 0.5f, 1};
    // Gadget icons a row holds: each is a fifth of the tile wide.
    static constexpr int kGadgetColumns = 5;

  private:
    void UpdateBest();
    engine::Sequence Shake();

    glissade::SceneReference sceneReference_;
    LevelState state_ = LevelState::Locked;
    bool shaking_ = false;
};

}  // namespace glissade
