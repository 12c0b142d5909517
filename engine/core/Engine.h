#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/SoundQueue.h"
#include "engine/audio/SoundRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/PlatformServices.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Image.h"
#include "engine/sequence/SequenceRunner.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

// Builds the entities of a scene.
using SceneBuilder = std::function<void(Scene&)>;

// Owns the current scene and everything that outlives scenes (time, physics, sequences,
// input), and runs the frame loop. One frame, in this order:
//   1. input      the platform has filled Input() before RunFrame; when the screen's
//                 size, density or safe area differ from the last frame's, every live
//                 component hears OnScreenChanged first (a window front-end, the page and
//                 a headless test change the screen the same way: in Input()); the user interface
//                 takes its share (UIEventSystem): what the pointer is over, whether the
//                 press began on the interface, buttons' presses and Click events
//   2. physics    zero or more steps of 0.02 s while the frame's time allows; each step
//                 calls OnPhysicsStep on every enabled component, steps the world, then
//                 delivers the contacts and overlaps the step produced, in order
//   3. frame tick OnFrameTick on every enabled component
//   4. sequences  waiting for the next frame, for game seconds or for a condition
//   5. drawing    the draw hook, when a window front-end set one
//   6. end of frame  sequences waiting for the end of the frame, in the order they began
//                 to wait; waiting again from here means the end of the next frame
//   7. cleanup    entities and components marked for destruction are removed, then a
//                 requested scene load happens
// Removal, at cleanup and at a scene load, runs in exactly the reverse of enumeration
// order: the last root first, within an entity tree the children (last first) before
// their parent, and on one entity the last component first; each component gets
// OnDisable, OnDestroy, then loses its sequences. A scene load removes every root entity
// not marked SurvivesSceneLoad this way; the survivors move into the new scene before it
// is built (they enumerate first there), keep their state, components, animators and
// sequences, and are removed like any other entity when destroyed there.
// Components not started yet get OnStart before the physics phase and again before the
// frame ticks, so every component is started before its first physics step or tick.
class Engine {
  public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Scene& CurrentScene() { return *scene_; }
    const Time& GetTime() const { return time_; }
    PhysicsWorld& Physics() { return physics_; }
    SequenceRunner& Sequences() { return sequences_; }
    InputState& Input() { return input_; }
    UIEventSystem& Ui() { return ui_; }
    PictureRegistry& Pictures() { return pictures_; }
    SoundRegistry& Sounds() { return sounds_; }
    // What the game asks to hear; the window front-end plays it, and muting it silences
    // the run.
    SoundQueue& SoundRequests() { return soundRequests_; }

    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return registry_.contains(buildIndex); }
    std::optional<int> BuildIndexOf(std::string_view name) const;
    // Replaces the current scene at the end of this frame.
    void LoadScene(int buildIndex);
    // Replaces the current scene now; only outside a frame (start-up, tools, tests).
    void LoadSceneNow(int buildIndex);
    // How many scenes have been loaded: a new figure means CurrentScene() is a new scene,
    // so that what was found in the last one is to be found again.
    std::uint64_t SceneLoads() const { return sceneLoads_; }

    void RunFrame(double deltaSeconds);
    void RunFrames(int count, double deltaSeconds = Time::kHeadlessFrame);
    // Runs headless frames until `done` holds (checked after each frame) or `maxFrames`
    // have run; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    void SetDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
    // The device's links and background, as the front-end offers them.
    PlatformServices& Platform() { return platform_; }

    // The random numbers and the wall clock of the run: the engine's own unless its session
    // hands it the session's (UseRandom, UseClock), shared so neither outlives the other.
    Random& GetRandom() { return *random_; }
    const Clock& WallClock() const { return *clock_; }
    void UseRandom(std::shared_ptr<Random> random);
    void UseClock(std::shared_ptr<const Clock> clock);

    std::filesystem::path DataFolder() const { return dataFolder_; }
    void SetDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }

  private:
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    // Calls `hook` on every live component of the scene (Scene::LiveComponents).
    template <class Hook>
    void CallLiveComponents(Hook hook);
    void Replace(int buildIndex);

    // Declared before the scene: the scene's components talk to them while it is torn down.
    PhysicsWorld physics_;
    SequenceRunner sequences_;
    InputState input_;
    UIEventSystem ui_;
    PictureRegistry pictures_;
    SoundRegistry sounds_;
    SoundQueue soundRequests_;
    Time time_;
    std::map<int, SceneEntry> registry_;
    std::optional<int> pendingLoad_;
    std::uint64_t sceneLoads_ = 0;
    std::function<void()> draw_;
    PlatformServices platform_;
    std::filesystem::path dataFolder_;
    std::shared_ptr<Random> random_ = std::make_shared<Random>();
    std::shared_ptr<const Clock> clock_ = std::make_shared<Clock>();
    std::unique_ptr<Scene> scene_;
    bool inFrame_ = false;
    // The screen of the last frame, to tell a change (none before the first frame).
    struct ScreenShape {
        int width = 0;
        int height = 0;
        float dpi = 0;
        ScreenInsets safeArea;
        friend bool operator==(const ScreenShape&, const ScreenShape&) = default;
    };
    std::optional<ScreenShape> lastScreen_;
};

}  // namespace engine
