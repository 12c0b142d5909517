/*
 * Works out how many screen pixels a canvas unit covers and collects a scene's canvases for
 * drawing. The scale is a fixed factor or comes from the ratios of screen to reference resolution,
 * with the size taken from the engine's input state when none is passed. Canvases are gathered by
 * walking the entity tree, then sorted.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

float Canvas::ScaleFactor(Vec2 screenSize) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1;
    // Negated comparisons catch NaN as well; past this point both ratios are positive, which the
    // logarithms below need.
    if (!(screenSize.x > 0) || !(screenSize.y > 0) || !(referenceResolution.x > 0) ||
        !(referenceResolution.y > 0)) {
        return 1;
    }
    const float byWidth = screenSize.x / referenceResolution.x;
    const float byHeight = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 at match 0.5 have logarithms 1 and -1, which average to 0 and give a scale
    // of 1.
    return std::exp2(std::log2(byWidth) * (1 - match) + std::log2(byHeight) * match);
}

Vec2 Canvas::PixelSize() const {
    const InputState& input = GetEngine().Input();
    return {static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight)};
}

float Canvas::ScaleFactor() const {
    return ScaleFactor(PixelSize());
}

void Canvas::OnEnable() {
    GetEngine().Ui().Register(*this);
}

std::vector<const Canvas*> Canvas::InDrawingOrder(const Scene& scene) {
    std::vector<const Canvas*> canvases;
    std::function<void(const Entity&)> visit = [&](const Entity& entity) {
        if (!entity.ActiveSelf() || entity.IsMarkedForDestruction())
            return;
        const auto* canvas = entity.GetComponent<Canvas>();
        // A disabled canvas is passed over but its children are still searched, so an enabled
        // canvas below it can be listed.
        if (canvas && canvas->Enabled()) {
            canvases.push_back(canvas);
            return;  // anything below is part of this canvas
        }
        for (const auto& child : entity.Children())
            visit(*child);
    };
    for (const auto& root : scene.Roots())
        visit(*root);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

}  // namespace engine
