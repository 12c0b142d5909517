#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/TimelinePlayer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace {

using namespace engine;

constexpr float kNear = 2e-3f;  // a frame's rounding of game time

// A scene with one target of each kind and a player bound to them, playing a timeline of
// one second:
//   camera  moves 2 to the right and doubles its size by 0.5 s, linearly, then holds
//   cover   a sprite with an image below it, from alpha 1 to 0 by 0.5 s
//   label   "Hello" from 0.2 s: 0.2 s in, 0.2 s held, 0.2 s out
//   chime   at 0.5 s
//   door    active from 0.75 s
struct Stage {
    Stage() {
        engine.RegisterScene(0, "stage", [this](Scene& scene) {
            Entity& cameraEntity = scene.CreateEntity("Camera");
            cameraEntity.SetPosition({1, 1, -10});
            camera = &cameraEntity.AddComponent<Camera>();
            camera->orthographicSize = 5;
            cover = &scene.CreateEntity("Cover");
            sprite = &cover->AddComponent<SpriteRenderer>("pad", Color{1, 0.5f, 0.25f, 1}, 0);
            image = &scene.CreateEntity("Shade", cover).AddComponent<UIImage>("", Color::White());
            label = &scene.CreateEntity("Label").AddComponent<UIText>("", 40);
            door = &scene.CreateEntity("Door");
            door->SetActive(false);
            player = &scene.CreateEntity("Player").AddComponent<TimelinePlayer>();
            auto timeline = std::make_shared<Timeline>(1.0);
            timeline->AddCameraTrack(
                "camera", {{.time = 0.5, .offset = {2, 0}, .sizeFactor = 2, .ease = Ease::Linear}});
            timeline->AddAlphaTrack("cover", {{.time = 0.5, .alpha = 0, .ease = Ease::Linear}});
            timeline->AddTextTrack(
                "label",
                {{.time = 0.2, .text = "Hello", .fadeIn = 0.2, .hold = 0.2, .fadeOut = 0.2}});
            timeline->AddSoundTrack({{.time = 0.5, .clip = "chime", .volume = 1}});
            timeline->AddActivationTrack("door", {{.time = 0.75, .active = true}});
            player->timeline = timeline;
            player->Bind("camera", &cameraEntity);
            player->Bind("cover", cover);
            player->Bind("label", &label->GetEntity());
            player->Bind("door", door);
            player->Stopped.Subscribe([this] {
                ++stops;
                doorActiveWhenStopped = door->ActiveSelf();
            });
        });
        engine.LoadSceneNow(0);
        engine.RunFrames(1);
    }
    // Runs to the given second after Play (frames of 1/60 s).
    void RunTo(double seconds) {
        while (player->Time() + 1e-9 < seconds && player->Playing())
            engine.RunFrames(1);
    }
    int Chimes() { return engine.SoundRequests().PlayCount("chime"); }

    Engine engine;
    Camera* camera = nullptr;
    Entity* cover = nullptr;
    SpriteRenderer* sprite = nullptr;
    UIImage* image = nullptr;
    UIText* label = nullptr;
    Entity* door = nullptr;
    TimelinePlayer* player = nullptr;
    int stops = 0;
    bool doorActiveWhenStopped = false;
};

TEST(TimelinePlayer, EveryTrackFollowsTheFramesGameTime) {
    Stage s;
    EXPECT_FALSE(s.player->Playing());
    s.player->Play();
    EXPECT_TRUE(s.player->Playing());
    EXPECT_EQ(s.label->color.a, 0);  // before its cue

    s.engine.RunFrames(15);
    EXPECT_NEAR(s.player->Time(), 0.25, 1e-9);
    const Vec3 at = s.camera->GetEntity().Position();
    EXPECT_NEAR(at.x, 2, kNear);
    EXPECT_NEAR(at.y, 1, kNear);
    EXPECT_NEAR(at.z, -10, kNear);
    EXPECT_NEAR(s.camera->orthographicSize, 7.5f, 0.01f);
    EXPECT_NEAR(s.sprite->GetColor().a, 0.5f, kNear);
    EXPECT_NEAR(s.image->color.a, 0.5f, kNear);
    EXPECT_FLOAT_EQ(s.sprite->GetColor().g, 0.5f);  // only the alpha changes
    EXPECT_EQ(s.label->text, "Hello");
    EXPECT_NEAR(s.label->color.a, 0.0625f, 0.01f);  // eased in, a quarter of the way
    EXPECT_EQ(s.Chimes(), 0);

    s.RunTo(0.5);
    EXPECT_EQ(s.Chimes(), 1);
    EXPECT_NEAR(s.label->color.a, 1, kNear);  // held
    s.RunTo(0.7);
    EXPECT_NEAR(s.camera->GetEntity().Position().x, 3, kNear);  // held after the last key
    EXPECT_NEAR(s.camera->orthographicSize, 10, 0.01f);
    EXPECT_NEAR(s.sprite->GetColor().a, 0, kNear);
    EXPECT_NEAR(s.label->color.a, 0.5f, 0.02f);
    EXPECT_FALSE(s.door->ActiveSelf());
    s.RunTo(0.8);
    EXPECT_TRUE(s.door->ActiveSelf());
    EXPECT_EQ(s.label->color.a, 0);  // after its cue
    EXPECT_EQ(s.Chimes(), 1);        // once
}

TEST(TimelinePlayer, RaisesStoppedOnceAtTheEndWithEverythingInItsLastPlace) {
    Stage s;
    s.player->Play();
    int frames = 0;
    while (s.player->Playing() && frames < 600) {
        s.engine.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(s.stops, 1);
    EXPECT_TRUE(s.doorActiveWhenStopped);
    EXPECT_DOUBLE_EQ(s.player->Time(), 1.0);
    s.engine.RunFrames(30);
    EXPECT_EQ(s.stops, 1);
    EXPECT_EQ(s.Chimes(), 1);
}

TEST(TimelinePlayer, StopEndsThePlayWhereItIsAndNotifiesOnce) {
    Stage s;
    s.player->Stop();  // not playing: nothing to tell
    EXPECT_EQ(s.stops, 0);
    s.player->Play();
    s.engine.RunFrames(15);
    s.player->Stop();
    EXPECT_FALSE(s.player->Playing());
    EXPECT_EQ(s.stops, 1);
    const float size = s.camera->orthographicSize;
    s.engine.RunFrames(60);
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, size);  // the targets keep their values
    EXPECT_FALSE(s.door->ActiveSelf());                 // later cues never come
    EXPECT_EQ(s.Chimes(), 0);
    s.player->Stop();
    EXPECT_EQ(s.stops, 1);

    // Played again, it starts from where its targets are now.
    s.player->Play();
    s.engine.RunFrames(30);
    EXPECT_NEAR(s.camera->orthographicSize, size * 2, 0.02f);
    EXPECT_EQ(s.Chimes(), 1);
}

TEST(TimelinePlayer, AMissingBindingOrTargetIsLeftAlone) {
    Stage s;
    s.player->Bind("camera", nullptr);
    s.label->GetEntity().RemoveComponent(*s.label);
    s.engine.RunFrames(1);
    s.player->Play();
    s.engine.RunFrames(70);
    EXPECT_EQ(s.stops, 1);
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, 5);
    EXPECT_TRUE(s.door->ActiveSelf());
}

}  // namespace
