/*
 * Writes one pair of scene colours into both the start and the trail range of the particle system;
 * without colours or a particle system, the effect keeps its own.
 */
#include "theme/ParticleSystemColorSetter.h"

#include "engine/core/Entity.h"
#include "engine/render/ParticleSystem.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void ParticleSystemColorSetter::OnCreate() {
    const ColorScheme* scheme = SceneColorScheme(GetScene());
    auto* particles = GetComponent<engine::ParticleSystem>();
    if (!scheme || !particles)
        return;
    particles->startColorMin = scheme->UIHighlight;
    particles->startColorMax = scheme->block;
    particles->trailColorMin = scheme->UIHighlight;
    particles->trailColorMax = scheme->block;
}

}  // namespace glissade
