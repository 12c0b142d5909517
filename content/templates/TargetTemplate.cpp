/*
 * Returns a function that, run on an entity, makes it a target pad: picture, trigger collider,
 * backing, badge, and a FloorTarget holding the live and switched-off pictures.
 */
#include "content/templates/TargetTemplate.h"

#include "content/pictures/PadPictures.h"
#include "content/templates/PadTemplates.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/FloorTarget.h"

namespace glissade {

engine::Template TargetTemplate(const ColorScheme& scheme) {
    // The scheme is captured by value, so the function can run after the caller's scheme is gone.
    return [scheme](engine::Entity& root) {
        root.AddComponent<engine::SpriteRenderer>(kTargetPicture, engine::Color::White(), 5,
                                                  engine::Vec2{0.8f, 0.8f});
        root.AddComponent<engine::BoxCollider>(engine::Vec2{1, 1}, true);
        AddPadBacking(root, scheme);
        AddPadBadge(root, kTargetPicture, scheme.target, scheme);
        auto& target = root.AddComponent<FloorTarget>();
        target.livePicture = kTargetPicture;
        target.switchedOffPicture = kTargetOffPicture;
    };
}

}  // namespace glissade
