#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// A burst of small sprites that fly out from the entity, slow down, shrink and fade.
// Each particle is a child entity with its own SpriteRenderer, so any renderer of sprites
// draws the effect. Ages count frame ticks. Each particle starts with a random colour
// between the two ends of the colour range.
//
// With a trail, each particle also leaves fading, shrinking copies of itself at the places
// it passed in its last frame ticks: `trailLength` copies, `trailSpacing` frame ticks
// apart, each in a random colour of the trail's own range. The trail is no entity of its
// own: TrailPoints gives it, and the renderer draws it under the particles.
class ParticleSystem : public ComponentBase<ParticleSystem> {
  public:
    std::string picture = "spark";
    int sortingOrder = 30;
    int count = 24;
    int lifetimeMin = 18;  // frame ticks
    int lifetimeMax = 32;
    float speedMin = 0.02f;  // world units per frame tick
    float speedMax = 0.09f;
    float slowdown = 0.92f;  // speed kept from one frame tick to the next
    float sizeStart = 0.22f;
    float sizeEnd = 0.04f;
    Color startColorMin = Color::White();
    Color startColorMax = Color::White();
    int trailLength = 0;   // copies behind each particle; none at 0
    int trailSpacing = 1;  // frame ticks between two copies
    Color trailColorMin = Color::White();
    Color trailColorMax = Color::White();
    bool playOnStart = true;
    bool destroyWhenDone = true;  // removes the entity once every particle has died

    // Sends out `count` particles now.
    void Emit();
    std::size_t AliveCount() const;
    // Every living particle's sprite, for inspection.
    std::vector<SpriteRenderer*> Particles() const;

    // One copy of a trail: where it is in the frame of the effect's entity, how large
    // (world units before the entity's scale) and in what colour.
    struct TrailPoint {
        Vec2 position;
        float size = 0;
        Color color;
    };
    // Every living particle's trail, nearest copies first.
    std::vector<TrailPoint> TrailPoints() const;

    void OnStart() override;
    void OnFrameTick() override;
    void RemapReferences(ReferenceRemap& remap) override;

  private:
    struct Particle {
        Handle<SpriteRenderer> sprite;
        Vec2 velocity;
        Color color;
        Color trailColor;
        std::vector<Vec2> past;  // positions of the last frame ticks, latest first
        int age = 0;
        int lifetime = 1;
    };
    std::vector<Particle> particles_;
    bool emitted_ = false;
};

}  // namespace engine
