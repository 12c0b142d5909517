#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Timeline.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Entity;

// Plays a Timeline in its scene, one step every frame tick by the frame's game time, so a
// headless run (a fixed 1/60 s a frame) plays it the same way every time. The timeline's
// bindings name entities through Bind; a binding with no entity, or an entity without
// what its track drives, is left alone.
//
// Stopped is raised once whenever a play ends: when the timeline has run its whole
// duration (after its last values and cues have been applied) or when Stop is called.
// A player destroyed while it plays raises nothing.
class TimelinePlayer : public ComponentBase<TimelinePlayer> {
  public:
    std::shared_ptr<const Timeline> timeline;

    Event<> Stopped;

    void Bind(const std::string& binding, Entity* entity);
    Entity* Bound(const std::string& binding) const;

    // Starts the timeline from its beginning (again, if it was playing).
    void Play();
    // Ends the play where it is; the targets keep the values they have.
    void Stop();
    bool Playing() const { return playing_; }
    // Seconds since Play.
    double Time() const { return time_; }

    void OnFrameTick() override;
    void RemapReferences(ReferenceRemap& remap) override;

  private:
    // Puts every track at `time_` and fires the cues up to it.
    void Apply();

    std::map<std::string, Handle<Entity>> bindings_;
    bool playing_ = false;
    double time_ = 0;
    // The targets' values when the play began: the keyed tracks start from them.
    struct CameraStart {
        Vec3 position;
        float size = 0;
    };
    std::vector<CameraStart> cameraStarts_;
    std::vector<float> alphaStarts_;
    // How many cues of each cue track have fired.
    std::vector<std::size_t> activationsFired_;
    std::size_t soundsFired_ = 0;
};

}  // namespace engine
