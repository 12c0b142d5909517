/*
 * Checks the path of a sound request without any audio device: clips are kept by name in a
 * SoundRegistry, and AudioSource components put requests by clip name into their engine's
 * SoundQueue. Drain() hands the pending requests over and empties the queue, while the play counts
 * stay, so tests can look at either. Play() returns whether the request was accepted, and a
 * refused one leaves no trace in the queue or the counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundQueue.h"
#include "engine/audio/SoundRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"

namespace {

using namespace engine;

// samples counts single values over all channels, so a stereo clip has half as many frames: 882
// values make 441.
std::shared_ptr<AudioClip> Clip(std::string name, std::size_t samples, int channels = 1) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->samples.assign(samples, 0.1f);
    return clip;
}

TEST(SoundRegistry, FindsClipsByNameAndReplacesANameAddedAgain) {
    SoundRegistry registry;
    EXPECT_EQ(registry.Find("chime"), nullptr);
    registry.Add(Clip("chime", 441));
    registry.Add(Clip("thud", 882, 2));
    registry.Add(nullptr);
    // Read after the null, which adds no clip, and just before the replacement, so that only the
    // latter can raise it.
    const std::uint64_t before = registry.Version();
    registry.Add(Clip("chime", 44100));

    ASSERT_NE(registry.Find("chime"), nullptr);
    // 44100 mono samples last one second at the clip's default rate; the first "chime", with 441,
    // would give 0.01.
    EXPECT_DOUBLE_EQ(registry.Find("chime")->Seconds(), 1.0);
    EXPECT_EQ(registry.Find("thud")->Frames(), 441u);
    EXPECT_EQ(registry.All().size(), 2u);
    EXPECT_GT(registry.Version(), before);  // a player's converted copies are stale
}

TEST(AudioClip, PlayableOnlyWithWholeFramesOfOneOrTwoChannels) {
    EXPECT_TRUE(Clip("mono", 3)->Playable());
    EXPECT_TRUE(Clip("stereo", 4, 2)->Playable());
    // Three values over two channels leave the last frame without its second half.
    EXPECT_FALSE(Clip("half a frame", 3, 2)->Playable());
    EXPECT_FALSE(Clip("three channels", 6, 3)->Playable());
    EXPECT_FALSE(Clip("empty", 0)->Playable());
    auto noRate = Clip("no rate", 4);
    noRate->sampleRate = 0;
    EXPECT_FALSE(noRate->Playable());
}

TEST(SoundQueue, QueuesAndCountsRequestsUntilDrained) {
    SoundQueue queue;
    EXPECT_TRUE(queue.Play("zap", 0.5f));
    EXPECT_TRUE(queue.Play("zap", 3.0f));  // louder than full plays at full
    EXPECT_TRUE(queue.Play("thud"));
    EXPECT_FALSE(queue.Play("silent", 0));
    // NaN compares false with everything, so a plain test for "zero or less" would let it through.
    EXPECT_FALSE(queue.Play("not a number", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(queue.Play(""));

    const std::vector<PlayRequest> drained = queue.Drain();
    ASSERT_EQ(drained.size(), 3u);
    EXPECT_EQ(drained[0].clip, "zap");
    EXPECT_FLOAT_EQ(drained[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(drained[1].volume, 1.0f);
    EXPECT_EQ(drained[2].clip, "thud");
    EXPECT_TRUE(queue.Drain().empty());
    // The counts outlive the drain: they are what a headless test hears.
    EXPECT_EQ(queue.PlayCount("zap"), 2);
    EXPECT_EQ(queue.PlayCount("thud"), 1);
    EXPECT_EQ(queue.PlayCount("silent"), 0);
}

TEST(SoundQueue, AnUndrainedQueueKeepsOnlyTheNewestRequests) {
    SoundQueue queue;
    const int asked = static_cast<int>(SoundQueue::kMaxPending) + 10;
    for (int i = 0; i < asked; ++i)
        queue.Play("tick-" + std::to_string(i));
    EXPECT_EQ(queue.PendingCount(), SoundQueue::kMaxPending);
    // Ten more than fit push out the ten oldest, tick-0 to tick-9. The count of tick-0 stays,
    // since it was accepted when asked for.
    EXPECT_EQ(queue.Drain().front().clip, "tick-10");
    EXPECT_EQ(queue.PlayCount("tick-0"), 1);
}

TEST(SoundQueue, MutedDropsNewAndPendingRequestsUntilUnmuted) {
    SoundQueue queue;
    queue.Play("before");
    // Muting also throws away what is already waiting, so "before" must not turn up in the drain
    // after unmuting.
    queue.SetMuted(true);
    EXPECT_TRUE(queue.Muted());
    EXPECT_FALSE(queue.Play("during"));
    EXPECT_EQ(queue.PendingCount(), 0u);
    EXPECT_EQ(queue.PlayCount("during"), 0);

    queue.SetMuted(false);
    EXPECT_TRUE(queue.Play("after"));
    const std::vector<PlayRequest> drained = queue.Drain();
    ASSERT_EQ(drained.size(), 1u);
    EXPECT_EQ(drained[0].clip, "after");
}

TEST(AudioSource, PlaysThroughItsEngineAtItsVolumeWhileActiveAndEnabled) {
    Engine engine;
    Entity& entity = engine.CurrentScene().CreateEntity("speaker");
    auto& source = entity.AddComponent<AudioSource>("hum", 0.5f);

    EXPECT_TRUE(source.Play());
    EXPECT_TRUE(source.PlayOneShot("blip", 0.5f));
    std::vector<PlayRequest> drained = engine.SoundRequests().Drain();
    ASSERT_EQ(drained.size(), 2u);
    EXPECT_EQ(drained[0].clip, "hum");
    EXPECT_FLOAT_EQ(drained[0].volume, 0.5f);
    EXPECT_EQ(drained[1].clip, "blip");
    // A one-shot's volume is multiplied by that of its source: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(drained[1].volume, 0.25f);

    source.SetEnabled(false);
    EXPECT_FALSE(source.Play());
    source.SetEnabled(true);
    // The component is enabled again by now, so this refusal comes from the inactive entity alone.
    entity.SetActive(false);
    EXPECT_FALSE(source.PlayOneShot("blip"));
    entity.SetActive(true);
    engine.SoundRequests().SetMuted(true);
    EXPECT_FALSE(source.Play());
    // Only the very first Play() was accepted; the refusals while disabled and while muted are not
    // counted.
    EXPECT_EQ(engine.SoundRequests().PlayCount("hum"), 1);
}

TEST(AudioSource, ACopyKeepsItsClipAndVolume) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    Entity& original = scene.CreateEntity("speaker");
    original.AddComponent<AudioSource>("hum", 0.3f);
    Entity& copy = scene.Copy(original, nullptr);
    auto* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Clip(), "hum");
    EXPECT_FLOAT_EQ(copied->Volume(), 0.3f);
    // The copy can play at once, with no frame run in between.
    EXPECT_TRUE(copied->Play());
}

}  // namespace
