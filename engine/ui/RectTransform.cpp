/*
 * Turns anchors, offsets and scales into placements on the screen. A placement starts as the whole
 * screen at the canvas and is passed down the tree, each child deriving its own from its parent's,
 * with scroll views narrowing the clip on the way. VisitUi does this for whole trees, while
 * PlaceInCanvas follows the single chain down to one entity; both go through PlaceChild and
 * ClippedForChildren, so their rectangles agree. The setters only rewrite anchors, offsets and
 * pivot, and nothing computed is stored.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// A component that is missing, disabled or marked for destruction is treated as absent throughout
// the layout.
bool Counts(const Component* c) {
    return c && c->Enabled() && !c->IsMarkedForDestruction();
}

const Canvas* CanvasOn(const Entity& entity) {
    const auto* canvas = entity.GetComponent<Canvas>();
    return Counts(canvas) ? canvas : nullptr;
}

// Moves the honoured sides of `rect` (in the frame of `toScreen`) inside the safe area.
Bounds KeepSafe(Bounds rect, const SafeArea& safe, const UiMapping& toScreen,
                const UiScreen& screen) {
    // The inverse mapping below divides by both scales.
    if (toScreen.scale.x == 0 || toScreen.scale.y == 0)
        return rect;  // drawn as nothing anyway
    // The safe area is known in screen pixels but the rectangle lies in its frame's pixels, so it
    // is brought into that frame before sides are compared.
    const Bounds safeRect = toScreen.Inverse(screen.SafeRect());
    if (safe.left)
        rect.min.x = std::max(rect.min.x, safeRect.min.x);
    if (safe.bottom)
        rect.min.y = std::max(rect.min.y, safeRect.min.y);
    if (safe.right)
        rect.max.x = std::min(rect.max.x, safeRect.max.x);
    if (safe.top)
        rect.max.y = std::min(rect.max.y, safeRect.max.y);
    // Insets larger than the rectangle leave a line, not a rectangle turned inside out.
    rect.max.x = std::max(rect.max.x, rect.min.x);
    rect.max.y = std::max(rect.max.y, rect.min.y);
    return rect;
}

Bounds Intersection(const Bounds& a, const Bounds& b) {
    Bounds r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
             {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
    // Rectangles that do not overlap collapse to no size instead of turning inside out: x from 0
    // to 10 against 20 to 30 gives 20 to 20.
    r.max = {std::max(r.max.x, r.min.x), std::max(r.max.y, r.min.y)};
    return r;
}

// Touching counts: a rectangle of no size (a mere anchor for its children) on the edge of
// the viewport is still visited.
bool Touches(const Bounds& a, const Bounds& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// What the children of a scroll view's entity are clipped to.
UiPlacement ClippedForChildren(const UiPlacement& placed, const ScrollRect& view) {
    UiPlacement inside = placed;
    const Bounds viewport = placed.ScreenRect();
    // A nested view can only narrow the clip it inherits, never widen it.
    inside.clip = placed.clip ? Intersection(*placed.clip, viewport) : viewport;
    // The margin is in canvas units and the clip in screen pixels: a margin of 100 at 0.375 pixels
    // a unit grows the clip by 37.5. A negative margin counts as 0.
    const float margin = std::max(0.0f, view.cullMargin) * placed.PixelsPerUnit();
    Bounds cull = {inside.clip->min - Vec2{margin, margin},
                   inside.clip->max + Vec2{margin, margin}};
    inside.cull = placed.clip ? Intersection(placed.cull, cull) : cull;
    return inside;
}

const ScrollRect* ViewOn(const Entity& entity) {
    const auto* view = entity.GetComponent<ScrollRect>();
    return Counts(view) ? view : nullptr;
}

}  // namespace

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = {left, bottom};
    // Insets point inwards, so the top-right corner moves in the negative direction: a right inset
    // of 20 is stored as -20.
    offsetMax = {-right, -top};
}

void RectTransform::BandAlongTop(float height, float fromTop) {
    anchorMin = {0, 1};
    anchorMax = {1, 1};
    // Offsets are measured upwards from the parent's top edge: height 100 and fromTop 20 give a
    // band from -120 to -20.
    offsetMin = {0, -fromTop - height};
    offsetMax = {0, -fromTop};
}

void RectTransform::BandAlongBottom(float height) {
    anchorMin = {0, 0};
    anchorMax = {1, 0};
    offsetMin = {0, 0};
    offsetMax = {0, height};
}

void RectTransform::Place(Vec2 anchor, Vec2 pivot_, Vec2 position, Vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivot_;
    // With pivot (0.5, 0.5), position (10, 0) and size (100, 40), the corners are (-40, -20) and
    // (60, 20).
    offsetMin = {position.x - pivot_.x * size.x, position.y - pivot_.y * size.y};
    offsetMax = offsetMin + size;
}

void RectTransform::SetSizeDelta(Vec2 size) {
    // Must be read before the offsets change, since it is derived from them; the new size then
    // grows around this fixed pivot position.
    const Vec2 position = AnchoredPosition();
    offsetMin = {position.x - pivot.x * size.x, position.y - pivot.y * size.y};
    offsetMax = offsetMin + size;
}

Vec2 RectTransform::AnchoredPosition() const {
    return {offsetMin.x + (offsetMax.x - offsetMin.x) * pivot.x,
            offsetMin.y + (offsetMax.y - offsetMin.y) * pivot.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    // Moving both corners by the same amount keeps the size.
    const Vec2 shift = position - AnchoredPosition();
    offsetMin += shift;
    offsetMax += shift;
}

void RectTransform::SetSize(Vec2 size) {
    // Stays zero for a point anchor, or when the parent is missing or under no canvas; the size is
    // then used directly as the size delta.
    Vec2 span{0, 0};
    if (anchorMin != anchorMax) {
        const Entity* parent = GetEntity().Parent();
        const UiScreen screen = UiScreen::From(GetEngine().Input());
        if (auto placed = parent ? PlaceInCanvas(*parent, screen) : std::nullopt) {
            // The anchors' share of the parent, converted back to canvas units. Under a parent 400
            // units wide with anchors 0 and 1, asking for a width of 300 stores a size delta of
            // -100.
            const Vec2 pixels = placed->rect.Size();
            span = {pixels.x * (anchorMax.x - anchorMin.x) / placed->unitsToPixels,
                    pixels.y * (anchorMax.y - anchorMin.y) / placed->unitsToPixels};
        }
    }
    SetSizeDelta(size - span);
}

// Only the offsets are multiplied by the factor, because the parent's rectangle is in pixels
// already. With a parent from 0 to 400, both anchors at 0.5, offsets -50 and 50 and a factor of 2,
// the result runs from 100 to 300.
Bounds RectTransform::LocalRect(const Bounds& parent, float unitsToPixels) const {
    const Vec2 size = parent.Size();
    return {{parent.min.x + anchorMin.x * size.x + offsetMin.x * unitsToPixels,
             parent.min.y + anchorMin.y * size.y + offsetMin.y * unitsToPixels},
            {parent.min.x + anchorMax.x * size.x + offsetMax.x * unitsToPixels,
             parent.min.y + anchorMax.y * size.y + offsetMax.y * unitsToPixels}};
}

std::optional<Bounds> RectTransform::ScreenRect(const UiScreen& screen) const {
    const auto placed = PlaceInCanvas(GetEntity(), screen);
    return placed ? std::optional<Bounds>(placed->ScreenRect()) : std::nullopt;
}

std::optional<Bounds> RectTransform::ScreenRect() const {
    return ScreenRect(UiScreen::From(GetEngine().Input()));
}

Vec2 RectTransform::Size() const {
    const auto placed = PlaceInCanvas(GetEntity(), UiScreen::From(GetEngine().Input()));
    // Under no canvas there is no parent size to resolve stretched anchors against, so only the
    // offsets' difference is given.
    return placed ? placed->rect.Size() / placed->unitsToPixels : SizeDelta();
}

UiPlacement PlaceCanvas(const Canvas& canvas, const UiScreen& screen) {
    UiPlacement placed;
    placed.canvas = &canvas;
    placed.unitsToPixels = canvas.ScaleFactor(screen.size);
    placed.rect = {{0, 0}, screen.size};
    return placed;
}

UiPlacement PlaceChild(const UiPlacement& parent, const Entity& child, const UiScreen& screen,
                       bool drawing) {
    // The copy hands down the canvas, factor, clip and cull, and also the parent's rectangle and
    // mapping for an entity that changes neither.
    UiPlacement placed = parent;
    const auto* rect = child.GetComponent<RectTransform>();
    if (Counts(rect))
        placed.rect = rect->LocalRect(parent.rect, parent.unitsToPixels);
    // Applies even without a RectTransform, to the inherited rectangle. The parent's mapping is
    // the right one because the entity's own scale is added only afterwards.
    if (const auto* safe = child.GetComponent<SafeArea>(); Counts(safe))
        placed.rect = KeepSafe(placed.rect, *safe, parent.toScreen, screen);
    if (!Counts(rect))
        return placed;
    // The entity's own scale counts too, so that animations of a scale work on the user
    // interface as they do in the world.
    const Vec3 own = child.LocalScale();
    Vec2 scale{rect->scale.x * own.x, rect->scale.y * own.y};
    if (drawing)
        scale = {scale.x * rect->drawScale.x, scale.y * rect->drawScale.y};
    if (scale != Vec2{1, 1}) {
        // The rectangle keeps its place in the parent's frame; its own frame, in which it
        // and its children lie, is the parent's scaled about the pivot.
        const Vec2 size = placed.rect.Size();
        const Vec2 at{placed.rect.min.x + rect->pivot.x * size.x,
                      placed.rect.min.y + rect->pivot.y * size.y};
        // With the pivot at 100 and a scale of 0.5, x maps to 50 + 0.5x: 100 stays put and 200
        // lands on 150. The rectangle itself keeps its unscaled pixels, so children are laid out
        // at full size and shrink only through the mapping.
        placed.toScreen = parent.toScreen.Then(UiMapping::ScaleAbout(at, scale));
    }
    return placed;
}

namespace {

void VisitBelow(const Entity& entity, const UiPlacement& placed, const UiScreen& screen,
                bool drawing, const std::function<void(const Entity&, const UiPlacement&)>& visit) {
    visit(entity, placed);
    if (entity.Children().empty())
        return;
    const ScrollRect* view = ViewOn(entity);
    // The clip applies to the children alone; the scroll view's own entity was visited with the
    // clip it inherited.
    const UiPlacement inside = view ? ClippedForChildren(placed, *view) : placed;
    for (const auto& child : entity.Children()) {
        if (!child->ActiveSelf() || child->IsMarkedForDestruction())
            continue;
        UiPlacement below = PlaceChild(inside, *child, screen, drawing);
        // Outside any scroll view there is no clip, and the cull bounds are unset, so they must
        // not be tested.
        if (below.clip && !Touches(below.ScreenRect(), below.cull))
            continue;  // scrolled out of sight, with all it holds
        VisitBelow(*child, below, screen, drawing, visit);
    }
}

}  // namespace

void VisitUi(const Scene& scene, const UiScreen& screen, bool drawing,
             const std::function<void(const Entity&, const UiPlacement&)>& visit) {
    for (const Canvas* canvas : Canvas::InDrawingOrder(scene))
        VisitBelow(canvas->GetEntity(), PlaceCanvas(*canvas, screen), screen, drawing, visit);
}

std::optional<UiPlacement> PlaceInCanvas(const Entity& entity, const UiScreen& screen,
                                         bool drawing) {
    // The chain from the entity up to its outermost canvas, placed from the top down.
    std::vector<const Entity*> chain;
    const Entity* root = nullptr;
    for (const Entity* e = &entity; e; e = e->Parent()) {
        // The loop does not stop at the first canvas, so the outermost one wins, matching the
        // drawing walk, which treats inner canvases as part of it. Active state is not checked and
        // nothing is culled here, so an entity that is hidden or scrolled away still gets a
        // placement.
        if (CanvasOn(*e))
            root = e;
        chain.push_back(e);
    }
    if (!root)
        return std::nullopt;
    // Drops the ancestors above the canvas, and then the canvas's own entity, which PlaceCanvas
    // covers. If the entity asked for is that canvas, the chain ends up empty and the whole screen
    // is returned.
    while (chain.back() != root)
        chain.pop_back();
    chain.pop_back();
    UiPlacement placed = PlaceCanvas(*CanvasOn(*root), screen);
    const Entity* above = root;
    // The chain was built upwards, so walking it in reverse places parents before children.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The view on the entity above must clip before the child is placed, in the same order as
        // VisitBelow.
        if (const ScrollRect* view = ViewOn(*above))
            placed = ClippedForChildren(placed, *view);
        placed = PlaceChild(placed, **it, screen, drawing);
        above = *it;
    }
    return placed;
}

}  // namespace engine
