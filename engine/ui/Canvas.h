#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

// How a canvas turns canvas units into screen pixels.
enum class CanvasScaleMode {
    ConstantPixelSize,    // `scaleFactor` pixels a unit, whatever the screen
    ScaleWithScreenSize,  // from the screen's size against `referenceResolution`
};

// With ScaleWithScreenSize, which of the screen's sides decides the scale.
enum class ScreenMatchMode {
    // Between the width's ratio (match 0) and the height's (match 1), blended on a
    // logarithmic scale, so that halfway means the geometric mean of the two.
    MatchWidthOrHeight,
    // The smaller ratio: the canvas is at least the reference resolution on both sides, so
    // a layout designed for it always fits and the longer side gets more room.
    Expand,
    // The larger ratio: the canvas is at most the reference resolution on both sides.
    Shrink,
};

// The root of a user interface: the entities below it with a RectTransform lay out in the
// whole screen, in canvas units, and are drawn after the world (above every sprite), the
// canvases in ascending `sortingOrder` (scene order breaking ties), each one's elements in
// tree order: an entity's images and texts in component order, then its children.
//
// The scale factor is screen pixels per canvas unit. With the default reference of a
// portrait phone, 1080 x 1920, a layout looks the same on every phone, and on a 1280 x 720
// desktop window (Expand: 0.375 pixels a unit) it is drawn smaller with room at the sides
// instead of being stretched. Screen pixels are the drawable's, so a high-DPI window gets a
// proportionally larger scale and texts rendered at that size stay crisp.
class Canvas : public ComponentBase<Canvas> {
  public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;  // MatchWidthOrHeight: 0 the width, 1 the height
    float scaleFactor = 1;         // ConstantPixelSize
    // With ScaleWithScreenSize: on a screen turned the other way from the reference (a
    // portrait reference on a landscape screen), the reference turns too, so that a unit
    // stays the same size on the screen when a phone turns and the layout, which reads the
    // canvas's shape, can rearrange itself. Off, the reference stays as it is and a turned
    // phone draws the same layout smaller.
    bool turnWithScreen = false;
    int sortingOrder = 0;

    // The reference resolution on a screen of this size (turned, see turnWithScreen).
    Vec2 ReferenceFor(Vec2 screenSize) const;
    // Screen pixels per canvas unit on a screen of this size (1 while it has no size).
    float ScaleFactor(Vec2 screenSize) const;
    // On the engine's current screen (its input state).
    float ScaleFactor() const;
    // The whole canvas in canvas units: the screen's size divided by the scale factor.
    Vec2 SizeInUnits(Vec2 screenSize) const { return screenSize / ScaleFactor(screenSize); }
    // The engine's current screen size in pixels.
    Vec2 PixelSize() const;

    void OnEnable() override;

    // The scene's canvases in drawing order: ascending sorting order, scene order breaking
    // ties; only those on active entities, enabled, and not inside another canvas (a canvas
    // below another is drawn as part of it).
    static std::vector<const Canvas*> InDrawingOrder(const Scene& scene);
};

}  // namespace engine
