/*
 * Picks a pattern scheme from the level's index and writes its non-empty pictures into the floor
 * and wall renderers, leaving a renderer untouched when its handle or pattern is empty.
 */
#include "theme/PatternSchemeRandomizer.h"

#include "engine/core/Scene.h"
#include "theme/ILevelIndexSource.h"

namespace glissade {

const PatternScheme* PatternSchemeRandomizer::SchemeFor(
    const glissade::PatternSchemeManager& manager, int levelIndex) {
    const auto& schemes = manager.patternSchemes;
    // An empty list would make the modulo divide by zero, and a negative index would turn into a
    // huge unsigned one.
    if (schemes.empty() || levelIndex < 0)
        return nullptr;
    // With 3 schemes, level 7 takes index 1. The pointer is into the manager's own vector, so it
    // must not outlive that.
    return &schemes[static_cast<std::size_t>(levelIndex) % schemes.size()];
}

void PatternSchemeRandomizer::OnCreate() {
    const ILevelIndexSource* source = LevelIndexSource.Get();
    const std::optional<int> index = source ? source->LevelIndex() : std::nullopt;
    if (!PatternSchemeManager || !index)
        return;
    const PatternScheme* scheme = SchemeFor(*PatternSchemeManager, *index);
    if (!scheme)
        return;
    if (engine::TilemapRenderer* floor = FloorTile.Get(); floor && !scheme->floorPattern.empty())
        floor->picture = scheme->floorPattern;
    if (engine::TilemapRenderer* wall = WallLayerRenderer.Get();
        wall && !scheme->wallPattern.empty()) {
        // The copy keeps the wall's other material settings; a wall without a material starts from
        // a default one.
        auto material = wall->material ? std::make_shared<engine::Material>(*wall->material)
                                       : std::make_shared<engine::Material>();
        material->SetTexture(engine::kPatternTexture, scheme->wallPattern);
        wall->material = std::move(material);
    }
}

// Covers all three handles; a handle added to the class needs its line here too.
void PatternSchemeRandomizer::RemapReferences(engine::ReferenceRemap& remap) {
    remap(FloorTile);
    remap(WallLayerRenderer);
    remap(LevelIndexSource);
}

}  // namespace glissade
