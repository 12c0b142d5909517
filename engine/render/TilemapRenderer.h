#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

// Draws the Tilemap on the same entity: `picture` in every painted cell, in the cell's
// colour times the layer's tint.
class TilemapRenderer : public ComponentBase<TilemapRenderer> {
  public:
    TilemapRenderer() = default;
    TilemapRenderer(std::string picture_, int sortingOrder_)
        : picture(std::move(picture_)), sortingOrder(sortingOrder_) {}
    std::string picture;
    int sortingOrder = 0;
};

}  // namespace engine
