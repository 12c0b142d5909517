/*
 * Works in two steps: PlacementFor turns a name and a count into numbers without touching the
 * scene, and OnCreate applies them to the sprite and transform, or changes nothing without a
 * sprite or pictures.
 */
#include "theme/BackgroundImageRandomizer.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/core/StableHash.h"
#include "engine/core/StableRandom.h"
#include "engine/render/SpriteRenderer.h"

namespace glissade {

BackgroundImageRandomizer::Placement BackgroundImageRandomizer::PlacementFor(
    std::string_view sceneName, std::size_t count) {
    // Draws share one generator, so adding or reordering one shifts the values of those after it.
    engine::StableRandom random(engine::StableHash(sceneName));
    Placement p;
    // Range includes both ends: 3 pictures give 0, 1 or 2. OnCreate's empty check keeps count
    // above 0.
    p.index = static_cast<std::size_t>(random.Range(0, static_cast<int>(count) - 1));
    p.scale = random.Range(4, 7);
    p.x = random.Range(-10, 9);
    p.y = random.Range(-10, 9);
    p.angle = random.Range(-90, 89);
    return p;
}

void BackgroundImageRandomizer::OnCreate() {
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!sprite || Sprites.empty())
        return;
    const Placement p = PlacementFor(GetScene().Name(), Sprites.size());
    sprite->SetPicture(Sprites[p.index]);
    const auto s = static_cast<float>(p.scale);
    // The depth scale is 1, not 0: in a flat world it scales nothing, and 0 would only make
    // the transform impossible to invert.
    GetEntity().SetLocalScale({s, s, 1});
    GetEntity().SetLocalPosition({static_cast<float>(p.x), static_cast<float>(p.y), 0});
    GetEntity().SetLocalRotation(static_cast<float>(p.angle));
}

}  // namespace glissade
