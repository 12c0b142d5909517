#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/TilemapRenderer.h"
#include "theme/ILevelIndexSource.h"
#include "theme/PatternSchemeManager.h"

namespace glissade {

// Gives the level its surface look, once, at creation: level i of the level list takes
// pattern scheme i mod count. A floor pattern becomes the floor tiles' picture; a wall
// pattern becomes the wall layer's pattern texture (on a material of its own, so that no
// other layer sharing the material changes with it). A level outside the list, or an
// empty list, keeps the plain look.
class PatternSchemeRandomizer : public engine::ComponentBase<PatternSchemeRandomizer> {
  public:
    std::shared_ptr<const glissade::PatternSchemeManager> PatternSchemeManager;
    engine::Handle<engine::TilemapRenderer> FloorTile;
    engine::Handle<engine::TilemapRenderer> WallLayerRenderer;
    // The level's place in the level list (the level controller), set by the scene's
    // builder.
    engine::Handle<ILevelIndexSource> LevelIndexSource;

    // The scheme level `levelIndex` takes, or none from an empty list.
    static const PatternScheme* SchemeFor(const glissade::PatternSchemeManager& manager,
                                          int levelIndex);

    void OnCreate() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;
};

}  // namespace glissade
