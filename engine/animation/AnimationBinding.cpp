/*
 * Ties a track's path to live objects and writes sampled values into them. Binding walks the path
 * down from a root entity and stores weak handles; applying resolves the handle that the property
 * selects and does nothing if its target is gone. Colour and alpha go through the colour handle,
 * the placement properties through the entity handle, and the comparison of targets follows the
 * same split.
 */
#include "engine/animation/AnimationBinding.h"

#include "engine/core/Entity.h"

namespace engine {

Entity* FindByPath(Entity& root, std::string_view path) {
    Entity* at = &root;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // The last part needs its own case: npos + 1 wraps to 0, which would keep the whole path
        // and look the same part up again.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "/Panel//Title" finds the same entity as "Panel/Title".
        if (part.empty() || part == ".")
            continue;
        at = at->FindChild(part);
    }
    return at;
}

std::optional<std::string> AnimationBinding::Bind(Entity& root, const AnimationTrack& track,
                                                  AnimationBinding& binding) {
    Entity* target = FindByPath(root, track.path);
    if (!target)
        return "no entity at '" + track.path + "'";
    // Reset only once the entity is found: a bad path leaves the caller's binding as it was, while
    // a missing colour leaves it half filled, so it is usable only when nothing is returned.
    binding = {};
    binding.property = track.property;
    binding.entity = HandleTo(target);
    if (track.property == AnimatedProperty::Color || track.property == AnimatedProperty::Alpha) {
        auto* color = target->GetComponent<IAnimatedColor>();
        if (!color)
            return "'" + target->Name() + "' has nothing with a colour to animate";
        binding.color = HandleTo(color);
    }
    return std::nullopt;
}

void AnimationBinding::Apply(const TrackValue& value) const {
    switch (property) {
        case AnimatedProperty::Color:
            if (IAnimatedColor* target = color.Get())
                target->SetColor(value.ToColor());
            return;
        case AnimatedProperty::Alpha:
            if (IAnimatedColor* target = color.Get()) {
                // The colour is read at the moment of writing, so red, green and blue set by a
                // colour track applied just before are kept.
                Color c = target->GetColor();
                c.a = value.Scalar();
                target->SetColor(c);
            }
            return;
        case AnimatedProperty::LocalPosition:
            if (Entity* target = entity.Get())
                target->SetLocalPosition(value.ToVec3());
            return;
        case AnimatedProperty::LocalScale:
            if (Entity* target = entity.Get())
                target->SetLocalScale(value.ToVec3());
            return;
        case AnimatedProperty::LocalRotation:
            if (Entity* target = entity.Get())
                target->SetLocalRotation(value.Scalar());
            return;
    }
}

bool AnimationBinding::SameTarget(const AnimationBinding& other) const {
    if (property != other.property)
        return false;
    if (property == AnimatedProperty::Color || property == AnimatedProperty::Alpha)
        return color == other.color.Get();
    return entity == other.entity.Get();
}

}  // namespace engine
