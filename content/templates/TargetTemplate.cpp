#include "content/templates/TargetTemplate.h"

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/FloorTarget.h"

namespace glissade {

engine::Template TargetTemplate() {
    return [](engine::Entity& root) {
        root.AddComponent<engine::SpriteRenderer>("target", engine::Color::White(), 5,
                                                  engine::Vec2{0.8f, 0.8f});
        root.AddComponent<engine::BoxCollider>(engine::Vec2{1, 1}, true);
        root.AddComponent<FloorTarget>();
    };
}

}  // namespace glissade
