#pragma once

#include "content/pictures/PictureFactory.h"
#include "engine/core/Entity.h"
#include "engine/ui/UIImage.h"

namespace glissade {

// The interface's rounded panel on `entity`, tinted `colour`, its corners `radius` canvas
// units round (half the panel's height makes a pill).
inline engine::UIImage& AddUiPanel(engine::Entity& entity, engine::Color colour,
                                   float radius = kUiPanelRadius) {
    auto& image = entity.AddComponent<engine::UIImage>(kUiPanel, colour);
    image.slice = {kUiPanelBorder, kUiPanelBorder, kUiPanelBorder, kUiPanelBorder};
    image.sliceScale = radius / kUiPanelRadius;
    return image;
}

}  // namespace glissade
