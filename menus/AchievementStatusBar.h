#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UIImage.h"

namespace engine {
class Entity;
}

namespace glissade {

class GameSession;

// A strip of every gadget's icon, in unlock order, each in the unlocked or the locked
// colour. In a level the colours are the level's (its highlight and its interface
// colour); elsewhere the bar's own two. Built once, at creation.
//
// The icons share the bar's rectangle in rows of at most `maxIconsPerRow`, centred in
// equal slots, so they spread over the bar whatever its width; each is `iconSize` canvas
// units square, smaller when its slot is narrower or lower.
class AchievementStatusBar : public engine::ComponentBase<AchievementStatusBar> {
  public:
    // Makes one icon as a child of `parent`; without it, a plain image.
    using IconTemplate = std::function<engine::UIImage&(engine::Entity& parent)>;

    std::shared_ptr<GameSession> session;
    IconTemplate achievementImagePrefab;
    engine::Color GadgetUnlockedColor = engine::Color::White();
    engine::Color GadgetLockedColor{1, 1, 1, 0.35f};

    float iconSize = 72;
    int maxIconsPerRow = 13;

    const std::vector<engine::Handle<engine::UIImage>>& Icons() const { return icons_; }

    void OnCreate() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    std::vector<engine::Handle<engine::UIImage>> icons_;
};

}  // namespace glissade
