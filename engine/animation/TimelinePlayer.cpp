/*
 * Drives bound entities from a timeline by computing their values afresh from the play's time.
 * Play records the targets' starting values, resets the cue counters and applies time 0; each
 * frame tick then advances the time and applies it again, and the tick that reaches the duration
 * stops the play. Camera and alpha tracks build on the recorded starts, while sounds and
 * activations keep a count of fired cues, so that a cue happens once a play.
 */
#include "engine/animation/TimelinePlayer.h"

#include <algorithm>

#include "engine/animation/IAnimatedColor.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIText.h"

namespace engine {

namespace {

// Game time adds up frame by frame, so 30 frames of 1/60 s come a hair short of 0.5 s; a cue
// or the end that close is reached.
constexpr double kTimeSlack = 1e-9;

void SetAlphaInTree(Entity& root, float alpha) {
    for (IAnimatedColor* tinted : root.GetComponentsInChildren<IAnimatedColor>(true)) {
        Color color = tinted->GetColor();
        color.a = alpha;
        tinted->SetColor(color);
    }
}

}  // namespace

void TimelinePlayer::Bind(const std::string& binding, Entity* entity) {
    bindings_[binding] = HandleTo(entity);
}

Entity* TimelinePlayer::Bound(const std::string& binding) const {
    const auto it = bindings_.find(binding);
    return it == bindings_.end() ? nullptr : it->second.Get();
}

void TimelinePlayer::Play() {
    if (!timeline)
        return;
    playing_ = true;
    time_ = 0;
    cameraStarts_.clear();
    for (const auto& track : timeline->CameraTracks()) {
        CameraStart start;
        if (Entity* entity = Bound(track.binding)) {
            start.position = entity->Position();
            if (const auto* camera = entity->GetComponent<Camera>())
                start.size = camera->orthographicSize;
        }
        // One entry for each track, even an unbound one, since Apply looks the start up by the
        // track's index.
        cameraStarts_.push_back(start);
    }
    alphaStarts_.clear();
    for (const auto& track : timeline->AlphaTracks()) {
        float start = 0;
        if (Entity* entity = Bound(track.binding)) {
            // The component found here gives the start for the whole tree; Apply then writes one
            // alpha to all of its tinted components, so differing alphas become equal.
            if (auto* tinted = entity->GetComponentInChildren<IAnimatedColor>(true))
                start = tinted->GetColor().a;
        }
        alphaStarts_.push_back(start);
    }
    activationsFired_.assign(timeline->ActivationTracks().size(), 0);
    soundsFired_ = 0;
    // Sets the first values at once and fires cues at time 0, without waiting for a tick.
    Apply();
}

void TimelinePlayer::Stop() {
    if (!playing_)
        return;
    // Cleared before the event, so a listener sees the play as over and may call Play again.
    playing_ = false;
    Stopped.Raise();
}

void TimelinePlayer::OnFrameTick() {
    if (!playing_ || !timeline)
        return;
    time_ = std::min(time_ + GetEngine().GetTime().deltaTime, timeline->Duration());
    // Snaps to the exact end, so the last Apply samples the final values and no extra frame is
    // needed for a rounding error.
    if (time_ + kTimeSlack >= timeline->Duration())
        time_ = timeline->Duration();
    Apply();
    if (time_ >= timeline->Duration())
        Stop();
}

void TimelinePlayer::Apply() {
    const Timeline& t = *timeline;
    for (std::size_t i = 0; i < t.CameraTracks().size(); ++i) {
        const auto& track = t.CameraTracks()[i];
        Entity* entity = Bound(track.binding);
        if (!entity)
            continue;
        const CameraKey pose = Timeline::SampleCamera(track.keys, time_);
        const CameraStart& start = cameraStarts_[i];
        // Offsets add to the recorded position; added to the current one, they would pile up frame
        // after frame. The camera's z stays at its start.
        entity->SetPosition(
            {start.position.x + pose.offset.x, start.position.y + pose.offset.y, start.position.z});
        if (auto* camera = entity->GetComponent<Camera>())
            camera->orthographicSize = start.size * pose.sizeFactor;
    }
    for (std::size_t i = 0; i < t.AlphaTracks().size(); ++i) {
        const auto& track = t.AlphaTracks()[i];
        if (Entity* entity = Bound(track.binding))
            SetAlphaInTree(*entity, Timeline::SampleAlpha(track.keys, alphaStarts_[i], time_));
    }
    for (const auto& track : t.TextTracks()) {
        Entity* entity = Bound(track.binding);
        auto* label = entity ? entity->GetComponent<UIText>() : nullptr;
        if (!label)
            continue;
        const TextCue* showing = nullptr;
        const float alpha = Timeline::SampleText(track.cues, time_, &showing);
        // Between cues the label keeps its last text and only turns transparent.
        if (showing)
            label->text = showing->text;
        label->color.a = alpha;
    }
    // A long frame can pass several cues: with cues at 1.0 and 1.1, a step from 0.9 to 1.2 fires
    // both, in order.
    while (soundsFired_ < t.SoundCues().size() &&
           t.SoundCues()[soundsFired_].time <= time_ + kTimeSlack) {
        const SoundCue& cue = t.SoundCues()[soundsFired_++];
        GetEngine().SoundRequests().Play(cue.clip, cue.volume);
    }
    // Last, so that what an activated entity does at its creation sees the frame's values.
    for (std::size_t i = 0; i < t.ActivationTracks().size(); ++i) {
        const auto& track = t.ActivationTracks()[i];
        std::size_t& fired = activationsFired_[i];
        while (fired < track.cues.size() && track.cues[fired].time <= time_ + kTimeSlack) {
            const ActivationCue& cue = track.cues[fired++];
            if (Entity* entity = Bound(track.binding))
                entity->SetActive(cue.active);
        }
    }
}

// Lets a copied player's bindings follow the entities copied along with it.
void TimelinePlayer::RemapReferences(ReferenceRemap& remap) {
    for (auto& [name, handle] : bindings_)
        remap(handle);
}

}  // namespace engine
