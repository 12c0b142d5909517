/*
 * Emits a burst of child sprite entities, then moves, shrinks and fades them each frame tick until
 * their lifetimes run out. Emit fills particles_, OnFrameTick ages and prunes it, and TrailPoints
 * derives the trail copies from the positions recorded there. Sprites are held through handles, so
 * a particle whose sprite has gone is skipped and then dropped.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

float Uniform(Random& random, float from, float to) {
    // An empty or reversed range yields its lower end without drawing a random number.
    if (to <= from)
        return from;
    return random.Range(from, to);
}

}  // namespace

void ParticleSystem::OnStart() {
    // A burst already sent by a direct Emit call is not repeated at start.
    if (playOnStart && !emitted_)
        Emit();
}

void ParticleSystem::Emit() {
    emitted_ = true;
    Scene& scene = GetScene();
    Random& random = scene.GetEngine().GetRandom();
    // At least 1, since OnFrameTick divides by the lifetime; the upper bound is raised to keep the
    // range in order.
    const int lifeLow = std::max(1, lifetimeMin);
    const int lifeHigh = std::max(lifeLow, lifetimeMax);
    for (int i = 0; i < count; ++i) {
        Entity& entity = scene.CreateEntity("Particle", &GetEntity());
        const float t = Uniform(random, 0, 1);
        // One factor blends all channels together, so colours stay on the line between the two
        // ends.
        const Color color = Lerp(startColorMin, startColorMax, t);
        auto& sprite = entity.AddComponent<SpriteRenderer>(picture, color, sortingOrder,
                                                           Vec2{sizeStart, sizeStart});
        const float angle = Uniform(random, 0, 360);
        Particle p;
        p.sprite = HandleTo(&sprite);
        p.velocity = Rotate(Vec2{1, 0}, angle) * Uniform(random, speedMin, speedMax);
        p.color = color;
        p.lifetime = random.Range(lifeLow, lifeHigh);
        // Drawn only for a trail, so an effect without one draws what it always drew.
        if (trailLength > 0)
            p.trailColor = Lerp(trailColorMin, trailColorMax, Uniform(random, 0, 1));
        particles_.push_back(p);
    }
}

std::size_t ParticleSystem::AliveCount() const {
    return static_cast<std::size_t>(std::count_if(particles_.begin(), particles_.end(),
                                                  [](const Particle& p) { return p.sprite; }));
}

std::vector<SpriteRenderer*> ParticleSystem::Particles() const {
    std::vector<SpriteRenderer*> out;
    for (const Particle& p : particles_) {
        if (auto* sprite = p.sprite.Get())
            out.push_back(sprite);
    }
    return out;
}

std::vector<ParticleSystem::TrailPoint> ParticleSystem::TrailPoints() const {
    std::vector<TrailPoint> points;
    if (trailLength <= 0)
        return points;
    const int spacing = std::max(1, trailSpacing);
    for (const Particle& p : particles_) {
        const SpriteRenderer* sprite = p.sprite.Get();
        if (!sprite || sprite->GetEntity().IsMarkedForDestruction())
            continue;
        // The trail fades with its particle, and along its length.
        const float strength = p.color.a > 0 ? sprite->GetColor().a / p.color.a : 0;
        // The sprite's current size, so trail copies shrink along with their particle.
        const float size = sprite->Size().x;
        for (int k = 1; k <= trailLength; ++k) {
            // past[0] is the position one tick back, so with spacing 3 the second copy reads index
            // 5, six ticks back.
            const auto at = static_cast<std::size_t>(k * spacing - 1);
            // A young particle has too short a history for the remaining copies, which lie further
            // back still.
            if (at >= p.past.size())
                break;
            // With trailLength 4 the copies get 0.8, 0.6, 0.4 and 0.2; the first is then drawn at
            // 0.88 of the particle's size.
            const float along = 1 - static_cast<float>(k) / static_cast<float>(trailLength + 1);
            Color c = p.trailColor;
            c.a *= strength * along;
            points.push_back({p.past[at], size * (0.4f + 0.6f * along), c});
        }
    }
    return points;
}

void ParticleSystem::OnFrameTick() {
    // Exactly as many positions as the furthest trail copy needs.
    const std::size_t kept =
        trailLength > 0 ? static_cast<std::size_t>(trailLength * std::max(1, trailSpacing)) : 0;
    for (Particle& p : particles_) {
        SpriteRenderer* sprite = p.sprite.Get();
        if (!sprite || sprite->GetEntity().IsMarkedForDestruction())
            continue;
        ++p.age;
        Entity& entity = sprite->GetEntity();
        // Checked before moving, so t below stays under 1 and a lifetime of 1 ends on the first
        // tick.
        if (p.age >= p.lifetime) {
            GetScene().Destroy(entity);
            continue;
        }
        if (kept > 0) {
            // Recorded before the move, so the latest entry lies behind the sprite rather than
            // under it.
            p.past.insert(p.past.begin(), entity.LocalPosition().XY());
            if (p.past.size() > kept)
                p.past.resize(kept);
        }
        entity.SetLocalPosition(entity.LocalPosition() + Vec3{p.velocity.x, p.velocity.y, 0});
        p.velocity = p.velocity * slowdown;
        const float t = static_cast<float>(p.age) / static_cast<float>(p.lifetime);
        const float size = sizeStart + (sizeEnd - sizeStart) * t;
        sprite->SetSize({size, size});
        Color c = p.color;
        c.a = p.color.a * (1 - t * t);  // holds its strength, then fades quickly
        sprite->SetColor(c);
    }
    // Pruned after the loop, because erasing inside it would invalidate the iteration.
    std::erase_if(particles_, [](const Particle& p) {
        const SpriteRenderer* sprite = p.sprite.Get();
        return !sprite || sprite->GetEntity().IsMarkedForDestruction();
    });
    // Without the emitted_ test, an effect still waiting for its first Emit would destroy itself
    // on its first tick.
    if (emitted_ && destroyWhenDone && particles_.empty() && !GetEntity().IsMarkedForDestruction())
        GetScene().Destroy(GetEntity());
}

// The particle handles sit in a private list, so each one is passed to the remapper here.
void ParticleSystem::RemapReferences(ReferenceRemap& remap) {
    for (Particle& p : particles_)
        remap(p.sprite);
}

}  // namespace engine
