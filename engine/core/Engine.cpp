#include "engine/core/Engine.h"

#include <stdexcept>

namespace engine {

Engine::Engine() : scene_(std::make_unique<Scene>(*this, "untitled", -1)) {}

Engine::~Engine() {
    // Tear the scene down while physics and sequences still exist.
    scene_.reset();
}

void Engine::UseRandom(std::shared_ptr<Random> random) {
    if (random)
        random_ = std::move(random);
}

void Engine::UseClock(std::shared_ptr<const Clock> clock) {
    if (clock)
        clock_ = std::move(clock);
}

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    registry_[buildIndex] = {std::move(name), std::move(builder)};
}

std::optional<int> Engine::BuildIndexOf(std::string_view name) const {
    for (const auto& [index, entry] : registry_) {
        if (entry.name == name)
            return index;
    }
    return std::nullopt;
}

void Engine::LoadScene(int buildIndex) {
    if (!registry_.contains(buildIndex)) {
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    }
    pendingLoad_ = buildIndex;
}

void Engine::LoadSceneNow(int buildIndex) {
    if (inFrame_)
        throw std::logic_error("LoadSceneNow called during a frame");
    if (!registry_.contains(buildIndex)) {
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    }
    Replace(buildIndex);
}

void Engine::Replace(int buildIndex) {
    const SceneEntry& entry = registry_.at(buildIndex);
    std::vector<std::shared_ptr<Entity>> survivors;
    scene_->RemoveMarked();
    scene_->DestroyAll(true, survivors);

    auto next = std::make_unique<Scene>(*this, entry.name, buildIndex);
    for (auto& survivor : survivors) {
        survivor->MoveToScene(*next);
        next->roots_.push_back(survivor);
    }
    next->StructureChanged();
    next->pendingStart_ = std::move(scene_->pendingStart_);
    // A survivor destroyed by a hook of the outgoing scene while it was torn down is
    // removed at the end of the next scene's first frame, not left half-dead in it.
    next->hasMarked_ = scene_->hasMarked_;
    std::unique_ptr<Scene> old = std::move(scene_);
    scene_ = std::move(next);
    old.reset();
    ++sceneLoads_;
    {
        Scene::Batch batch(*scene_);
        if (entry.builder)
            entry.builder(*scene_);
    }
}

template <class Hook>
void Engine::CallLiveComponents(Hook hook) {
    // The list as it stands when the pass begins: components that come alive during it
    // wait for the next pass, and those that die during it are skipped. While the scene
    // changes nothing, every listed component is still live and needs no second look.
    const auto live = scene_->LiveComponents();
    const std::uint64_t version = scene_->LiveVersion();
    for (Component* c : *live) {
        if (scene_->LiveVersion() == version ||
            (c->IsActiveAndEnabled() && !c->markedForDestruction_))
            hook(*c);
    }
}

void Engine::RunFrame(double deltaSeconds) {
    inFrame_ = true;
    ++time_.frame;
    time_.deltaTime = deltaSeconds;
    time_.now += deltaSeconds;
    sequences_.BeginFrame(time_.frame, time_.now);

    scene_->RunPendingStarts();
    const ScreenShape screen{input_.screenWidth, input_.screenHeight, input_.screenDpi,
                             input_.safeArea};
    const bool screenChanged = lastScreen_ && *lastScreen_ != screen;
    lastScreen_ = screen;
    if (screenChanged)
        CallLiveComponents([](Component& c) { c.OnScreenChanged(); });
    ui_.Update(*scene_, input_);

    // A little slack so that 50 steps fit into 60 frames of 1/60 s despite rounding.
    constexpr double kSlack = 1e-9;
    while (time_.PhysicsTime() + Time::kPhysicsStep <= time_.now + kSlack) {
        time_.inPhysicsStep = true;
        CallLiveComponents([](Component& c) { c.OnPhysicsStep(); });
        physics_.Step(static_cast<float>(Time::kPhysicsStep));
        ++time_.physicsSteps;
        physics_.DispatchEvents();
        time_.inPhysicsStep = false;
    }

    scene_->RunPendingStarts();
    CallLiveComponents([](Component& c) { c.OnFrameTick(); });

    sequences_.ResumeFrameWaiters();
    if (draw_)
        draw_();
    sequences_.ResumeEndOfFrame();

    scene_->RemoveMarked();
    if (pendingLoad_) {
        const int index = *pendingLoad_;
        pendingLoad_.reset();
        Replace(index);
    }
    inFrame_ = false;
}

void Engine::RunFrames(int count, double deltaSeconds) {
    for (int i = 0; i < count; ++i)
        RunFrame(deltaSeconds);
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        RunFrame(Time::kHeadlessFrame);
        if (done())
            return true;
    }
    return done();
}

}  // namespace engine
