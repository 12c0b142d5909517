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
    bool playOnStart = true;
    bool destroyWhenDone = true;  // removes the entity once every particle has died

    // Sends out `count` particles now.
    void Emit();
    std::size_t AliveCount() const;
    // Every living particle's sprite, for inspection.
    std::vector<SpriteRenderer*> Particles() const;

    void OnStart() override;
    void OnFrameTick() override;
    void RemapReferences(ReferenceRemap& remap) override;

  private:
    struct Particle {
        Handle<SpriteRenderer> sprite;
        Vec2 velocity;
        Color color;
        int age = 0;
        int lifetime = 1;
    };
    std::vector<Particle> particles_;
    bool emitted_ = false;
};

}  // namespace engine
