#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// Draws the Tilemap on the same entity: `picture` in every painted cell, in the cell's
// colour times the layer's tint. A material with a pattern texture (kPatternTexture) lays
// that picture over the tiles.
class TilemapRenderer : public ComponentBase<TilemapRenderer> {
  public:
    TilemapRenderer() = default;
    TilemapRenderer(std::string picture_, int sortingOrder_)
        : picture(std::move(picture_)), sortingOrder(sortingOrder_) {}
    std::string picture;
    int sortingOrder = 0;
    // When set, each painted cell draws the picture named `picture` + "-" + the cell's
    // Tilemap::NeighbourMask (for example "wire-5" for a cell joined up and down), so
    // that tiles can join up with the painted cells beside them.
    bool joinNeighbours = false;

    // The picture one painted cell draws.
    std::string PictureFor(int neighbourMask) const {
        return joinNeighbours ? picture + "-" + std::to_string(neighbourMask) : picture;
    }

    // Shared between renderers unless someone gives a renderer its own; none draws plain.
    std::shared_ptr<Material> material;
};

}  // namespace engine
