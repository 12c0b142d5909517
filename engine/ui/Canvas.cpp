/*
 * Turns a screen size into a canvas scale and collects the canvases a scene draws. ScaleFactor
 * without arguments feeds the engine's input size to the sized overload, which gets its reference
 * from ReferenceFor, so a turned reference affects every match mode. InDrawingOrder walks the
 * scene tree and returns plain pointers, so the list is good only while those canvases live.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

Vec2 Canvas::ReferenceFor(Vec2 screenSize) const {
    const bool screenWide = screenSize.x > screenSize.y;
    const bool referenceWide = referenceResolution.x > referenceResolution.y;
    // A square screen turns nothing; a 1920 x 1080 screen turns a 1080 x 1920 reference into 1920
    // x 1080.
    if (turnWithScreen && screenWide != referenceWide && screenSize.x != screenSize.y)
        return {referenceResolution.y, referenceResolution.x};
    return referenceResolution;
}

float Canvas::ScaleFactor(Vec2 screenSize) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1;
    const Vec2 reference = ReferenceFor(screenSize);
    // Written as negated comparisons so that NaN also ends here, before the divisions and
    // logarithms below.
    if (!(screenSize.x > 0) || !(screenSize.y > 0) || !(reference.x > 0) || !(reference.y > 0))
        return 1;
    const float byWidth = screenSize.x / reference.x;
    const float byHeight = screenSize.y / reference.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With ratios 2 and 0.5 at match 0.5 the logarithms 1 and -1 cancel and the scale is 1, where
    // a plain average would give 1.25.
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
