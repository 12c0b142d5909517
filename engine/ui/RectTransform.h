#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/InputState.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Canvas;
class Entity;
class Scene;

// The screen a user interface is laid out on: its size in pixels (origin bottom left, y up)
// and the safe area's insets.
struct UiScreen {
    Vec2 size;
    ScreenInsets safeArea;

    static UiScreen From(const InputState& input) {
        return {{static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight)},
                input.safeArea};
    }
    // The screen less its safe-area insets.
    Bounds SafeRect() const {
        return {{safeArea.left, safeArea.bottom}, {size.x - safeArea.right, size.y - safeArea.top}};
    }
};

// x -> offset + scale * x on each axis: how an element's own frame lands on the screen.
struct UiMapping {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};

    Vec2 Apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    Vec2 Inverse(Vec2 p) const { return {(p.x - offset.x) / scale.x, (p.y - offset.y) / scale.y}; }
    Bounds Apply(const Bounds& b) const { return {Apply(b.min), Apply(b.max)}; }
    Bounds Inverse(const Bounds& b) const { return {Inverse(b.min), Inverse(b.max)}; }
    // This mapping after `inner`.
    UiMapping Then(const UiMapping& inner) const {
        return {Apply(inner.offset), {scale.x * inner.scale.x, scale.y * inner.scale.y}};
    }
    // Scaling by `s` about the point `at`.
    static UiMapping ScaleAbout(Vec2 at, Vec2 s) {
        return {{at.x - s.x * at.x, at.y - s.y * at.y}, s};
    }
};

// Where an entity of a canvas lies: its layout rectangle in the pixels of its parent's
// frame, and the mapping of that frame to the screen (the scales of the RectTransforms
// above it). An entity without a RectTransform takes its parent's rectangle.
struct UiPlacement {
    const Canvas* canvas = nullptr;
    float unitsToPixels = 1;  // the canvas's scale factor
    Bounds rect;              // in the frame's pixels
    UiMapping toScreen;       // the frame's pixels to screen pixels

    // The viewports of the scroll views above, in screen pixels (none outside any): what is
    // drawn is clipped to it and hit tests look only inside it. Elements wholly outside
    // `cull` (the clip grown by the views' cull margins) are not visited at all.
    std::optional<Bounds> clip;
    Bounds cull;

    Bounds ScreenRect() const { return toScreen.Apply(rect); }
    // Whether a screen point lies inside the clip (left and bottom edges in, right and top
    // out, so that neighbours never share a point).
    bool InClip(Vec2 p) const {
        return !clip ||
               (p.x >= clip->min.x && p.x < clip->max.x && p.y >= clip->min.y && p.y < clip->max.y);
    }
    // Screen pixels per canvas unit here, the scales above included (vertically).
    float PixelsPerUnit() const { return unitsToPixels * toScreen.scale.y; }
};

// A rectangle of the user interface, laid out in its parent's rectangle (the whole screen
// for a child of the Canvas), in canvas units:
//   anchorMin, anchorMax  fractions of the parent's rectangle that the corners hang from
//                         (equal: a point, the element keeps its size; apart: it stretches)
//   offsetMin, offsetMax  the bottom-left and top-right corners' distances from their
//                         anchors (insets from a stretched parent are offsetMin = (left,
//                         bottom), offsetMax = (-right, -top))
//   pivot                 the point of the rectangle that scaling happens about and that
//                         the anchored position places, (0, 0) bottom left, (1, 1) top right
//   scale                 scales the rectangle and everything below it about the pivot
//   drawScale             a passing scale for drawing only, about the pivot, also of the
//                         children (a pressed button's feedback); layout and hit tests
//                         ignore it, so a press near the edge still releases inside
// y is up. A new one is a 100 x 100 square in the middle of its parent. The entity's own
// placement (position, rotation, scale) plays no part, nor does a RectTransform on the
// canvas's own entity: the canvas is the whole screen.
class RectTransform : public ComponentBase<RectTransform> {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin{-50, -50};
    Vec2 offsetMax{50, 50};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 scale{1, 1};
    Vec2 drawScale{1, 1};

    // Fills its parent, less insets in canvas units.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Across the parent's whole width, `height` canvas units high: along its top edge (or
    // `fromTop` below it), or along its bottom edge.
    void BandAlongTop(float height, float fromTop = 0);
    void BandAlongBottom(float height);
    // Anchored at one point of the parent (both anchors there) with this size, the pivot
    // at `pivot` and `position` canvas units from the anchor.
    void Place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);

    // The size beyond the anchors' span (the size itself for a point anchor), and the
    // pivot's distance from its point between the anchors. Setting either keeps the other.
    Vec2 SizeDelta() const { return offsetMax - offsetMin; }
    void SetSizeDelta(Vec2 size);
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // Sizes the rectangle in canvas units keeping its anchors and pivot point (the parent's
    // size on the engine's current screen decides for stretched anchors).
    void SetSize(Vec2 size);

    // The rectangle within a parent rectangle, both in pixels, at `unitsToPixels`.
    Bounds LocalRect(const Bounds& parent, float unitsToPixels) const;
    // On the screen in pixels (origin bottom left, y up) as hit tests see it: empty when
    // the entity is under no canvas.
    std::optional<Bounds> ScreenRect(const UiScreen& screen) const;
    std::optional<Bounds> ScreenRect() const;  // on the engine's current screen
    // The rectangle's size in canvas units (scales above not counted).
    Vec2 Size() const;
};

// Lays out the entity within its canvas: nothing when it is under no canvas. `drawing`
// counts the drawScale of every RectTransform from the entity up (the scale it is drawn
// at); without it, the placement is the one hit tests use.
std::optional<UiPlacement> PlaceInCanvas(const Entity& entity, const UiScreen& screen,
                                         bool drawing = false);
// A child's placement within its parent's.
UiPlacement PlaceChild(const UiPlacement& parent, const Entity& child, const UiScreen& screen,
                       bool drawing);
// The placement of a canvas's own entity: the whole screen.
UiPlacement PlaceCanvas(const Canvas& canvas, const UiScreen& screen);
// Every active entity of the scene's canvases in drawing order (Canvas::InDrawingOrder,
// then each tree depth first, parents before their children), with its placement. Below a
// ScrollRect, an entity whose rectangle lies wholly outside the viewport (grown by the
// view's cullMargin) is left out together with everything below it.
void VisitUi(const Scene& scene, const UiScreen& screen, bool drawing,
             const std::function<void(const Entity&, const UiPlacement&)>& visit);

}  // namespace engine
