#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/IAnimatedColor.h"
#include "engine/core/Handle.h"

namespace engine {

class Entity;

// A track tied to the live thing it changes. Weak, so a target destroyed while its clip
// plays is merely skipped.
struct AnimationBinding {
    AnimatedProperty property = AnimatedProperty::Alpha;
    Handle<Entity> entity;
    Handle<IAnimatedColor> color;  // colour and alpha tracks only

    // Why the track cannot be tied, or nothing when it can.
    static std::optional<std::string> Bind(Entity& root, const AnimationTrack& track,
                                           AnimationBinding& binding);
    void Apply(const TrackValue& value) const;
    // Whether two bindings change the same thing, so that a blend mixes them.
    bool SameTarget(const AnimationBinding& other) const;
};

// The entity at `path` below `root` ("" or "." is root itself, "Panel/Title" a grandchild),
// or none.
Entity* FindByPath(Entity& root, std::string_view path);

}  // namespace engine
