#pragma once

#include <memory>
#include <string>

#include "engine/animation/IAnimatedColor.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

// Draws a picture on its entity (centred, unless the pivot says otherwise), `size` world units
// across before the entity's scale, tinted by `color`. Higher sorting orders are drawn on top.
class SpriteRenderer : public ComponentBase<SpriteRenderer>, public IAnimatedColor {
  public:
    SpriteRenderer() = default;
    SpriteRenderer(std::string picture, Color color, int sortingOrder, Vec2 size = {1, 1})
        : picture_(std::move(picture)), color_(color), sortingOrder_(sortingOrder), size_(size) {}

    const std::string& Picture() const { return picture_; }
    void SetPicture(std::string picture) { picture_ = std::move(picture); }
    Color GetColor() const override { return color_; }
    void SetColor(Color color) override { color_ = color; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    // The point of the picture that sits on the entity, from (0, 0) bottom left to (1, 1)
    // top right; scaling and turning happen about it.
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }

    // Shared between renderers unless someone gives a renderer its own.
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  private:
    std::string picture_;
    Color color_ = Color::White();
    int sortingOrder_ = 0;
    Vec2 size_{1, 1};
    Vec2 pivot_{0.5f, 0.5f};
    std::shared_ptr<Material> material_;
};

}  // namespace engine
