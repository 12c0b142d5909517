/*
 * Checks the trail behind a particle: its spacing, its fading and shrinking, and that it vanishes
 * with the particle. Burst sets up one particle in steady flight, so the expected places can be
 * worked out from where the particle is now and compared with TrailPoints. Frames must run first,
 * since a trail needs both an emitted particle and earlier places.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/ParticleSystem.h"

namespace {

engine::ParticleSystem& Burst(engine::Engine& engine, int trailLength, int spacing = 1) {
    engine::Entity& e = engine.CurrentScene().CreateEntity("Burst");
    // Away from the origin, so trail points given in world coordinates would not match the local
    // positions the test expects.
    e.SetLocalPosition({3, 4, 0});
    auto& burst = e.AddComponent<engine::ParticleSystem>();
    burst.count = 1;
    // Equal minimum and maximum leave no random spread; the same goes for speed and trail color.
    burst.lifetimeMin = burst.lifetimeMax = 40;
    burst.speedMin = burst.speedMax = 0.1f;
    burst.slowdown = 1;  // a steady flight, so the trail's places are easy to tell
    burst.trailLength = trailLength;
    burst.trailSpacing = spacing;
    burst.trailColorMin = burst.trailColorMax = {0.2f, 0.4f, 0.6f, 1};
    return burst;
}

TEST(ParticleTrail, FollowsTheParticlesLastPlacesFadingAndShrinkingAwayFromIt) {
    engine::Engine engine;
    engine::ParticleSystem& burst = Burst(engine, 3, 2);
    engine.RunFrames(1);                       // emitted
    EXPECT_TRUE(burst.TrailPoints().empty());  // nowhere to have been yet
    engine.RunFrames(10);
    const auto particles = burst.Particles();
    ASSERT_EQ(particles.size(), 1u);
    const engine::Vec2 at = particles[0]->GetEntity().LocalPosition().XY();
    const auto trail = burst.TrailPoints();
    ASSERT_EQ(trail.size(), 3u);
    // Two frame ticks apart, along the line of flight back towards the start: 0.1 a tick,
    // the first copy where the particle was two ticks ago.
    const float step = 0.1f;
    // The direction of flight isn't set, so it is taken from the particle's local position, which
    // has grown from zero along that line.
    const engine::Vec2 direction{at.x / at.Length(), at.y / at.Length()};
    for (std::size_t k = 0; k < trail.size(); ++k) {
        // With a spacing of 2, the copies lie 0.2, 0.4 and 0.6 behind the particle.
        const float back = step * static_cast<float>(2 * (k + 1));
        EXPECT_NEAR(trail[k].position.x, at.x - direction.x * back, 1e-4f);
        EXPECT_NEAR(trail[k].position.y, at.y - direction.y * back, 1e-4f);
        EXPECT_FLOAT_EQ(trail[k].color.r, 0.2f);
        if (k > 0) {
            EXPECT_LT(trail[k].color.a, trail[k - 1].color.a);
            EXPECT_LT(trail[k].size, trail[k - 1].size);
        }
    }
    // The nearest copy may be as opaque as the particle, but must already be smaller.
    EXPECT_LE(trail[0].color.a, particles[0]->GetColor().a);
    EXPECT_LT(trail[0].size, particles[0]->Size().x);
}

TEST(ParticleTrail, NoneWithoutALengthAndNoneLeftWhenTheParticlesHaveGone) {
    engine::Engine engine;
    engine::ParticleSystem& plain = Burst(engine, 0);
    engine.RunFrames(10);
    EXPECT_TRUE(plain.TrailPoints().empty());

    engine::ParticleSystem& trailed = Burst(engine, 4);
    // The system is still queried after its last particle has gone, so it must not be destroyed
    // along with it.
    trailed.destroyWhenDone = false;
    engine.RunFrames(10);
    EXPECT_EQ(trailed.TrailPoints().size(), 4u);
    engine.RunFrames(60);  // past the lifetime
    EXPECT_EQ(trailed.AliveCount(), 0u);
    EXPECT_TRUE(trailed.TrailPoints().empty());
}

}  // namespace
