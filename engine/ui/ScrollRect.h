#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/InputState.h"
#include "engine/ui/UIImage.h"

namespace engine {

class Entity;
class RectTransform;

// A vertically scrolling view. Its entity's RectTransform is the viewport: what lies below
// the entity is drawn clipped to it and hit-tested only inside it, and an element whose
// rectangle lies wholly outside it is skipped with everything below it (drawing and hit
// tests of a long list cost only what shows). `content` is the RectTransform that moves,
// normally a child of this entity anchored along the viewport's top
// (anchorMin {0, 1}, anchorMax {1, 1}, pivot {0, 1}) and taller than the viewport.
//
// The player scrolls it by dragging (a finger or the mouse; a press that travels more than
// UIEventSystem's drag threshold becomes a drag and clicks no button), by flinging (the
// content coasts on and slows by `decelerationRate`), with the mouse wheel, with the scroll
// bar's handle, and with the keys ScrollUp/ScrollDown (a line), PageUp/PageDown (most of a
// viewport), Home and End. Past either end a drag stretches elastically and the content
// springs back when let go (MovementType::Elastic), or stops hard (Clamped). Every motion
// runs on game time, so headless runs repeat exactly.
//
// The scroll bar is made by the view itself, as the last child of its entity ("Scroll Bar"
// with "Handle" and its visible "Thumb"): a thin bar along the right whose handle is as long
// as the viewport's share of the content. It shows while the view moves or the mouse is
// over it, and fades after `barShowSeconds` when `barFades`; while faded it takes no press.
//
// Positions: the scroll offset is how far the content's top stands above the viewport's
// top, in canvas units (0 at the top, MaxScrollOffset() at the bottom); the normalised
// position is 1 at the top and 0 at the bottom (a content no taller than the viewport is
// always at 1). The content must keep a scale of 1 vertically for the numbers to be canvas
// units.
class ScrollRect : public ComponentBase<ScrollRect> {
  public:
    enum class MovementType {
        Elastic,  // a drag may pull past the ends, and the content springs back
        Clamped,  // the content stops at the ends
    };

    Handle<RectTransform> content;
    MovementType movementType = MovementType::Elastic;
    // Seconds the spring back takes to settle most of the way (a critically damped spring
    // of angular frequency 2 / elasticity).
    float elasticity = 0.1f;
    bool inertia = true;
    // The share of a fling's speed left after a second of coasting (0..1).
    float decelerationRate = 0.135f;
    // A fling stops below this speed, in canvas units a second.
    float stopSpeed = 20;
    // Canvas units a wheel notch and an arrow key scroll.
    float lineStep = 160;
    // The share of the viewport's height a page key scrolls.
    float pageFraction = 0.9f;
    // Whether this view answers the scroll keys (the last one enabled that does gets them).
    bool keyboardScrolling = true;
    // Elements are culled against the viewport grown by this many canvas units on every
    // side: keep an element's parts within its rectangle, or give their overhang here.
    float cullMargin = 0;

    // The scroll bar, in canvas units.
    bool showScrollBar = true;
    float barWidth = 10;     // the visible thumb
    float barHitWidth = 56;  // the handle that takes a press, a finger wide
    float barMargin = 8;     // from the viewport's right, top and bottom
    float minHandleLength = 80;
    Color barColor{0.5f, 0.5f, 0.5f, 0.75f};
    std::string barPicture;  // empty: a plain fill
    SliceBorder barSlice;
    float barSliceScale = 1;
    bool barFades = true;
    float barShowSeconds = 1.0f;
    float barFadeSeconds = 0.3f;

    // 1 at the top, 0 at the bottom; 1 while the content is no taller than the viewport.
    float NormalizedPosition() const;
    // Moves there at once, clamped to 0..1, stopping any motion. Before the view can be laid
    // out (no screen, no content yet) the position is kept and applied on its first frame.
    void SetNormalizedPosition(float position);
    void ScrollToTop() { SetNormalizedPosition(1); }
    void ScrollToBottom() { SetNormalizedPosition(0); }
    // Glides there over a fraction of a second (the keys do this).
    void GlideToNormalizedPosition(float position);

    float ScrollOffset() const;
    void SetScrollOffset(float offset);  // clamped, at once
    float MaxScrollOffset() const;
    float ViewportHeight() const;
    // The content's height in canvas units. Setting it keeps the content's top edge where it
    // is (and the position clamped); a negative or non-finite height counts as 0.
    float ContentHeight() const;
    void SetContentHeight(float height);

    // Canvas units a second, positive towards the bottom of the content.
    float Velocity() const { return velocity_; }
    bool Dragging() const { return dragging_ || barDragging_; }
    // Coasting, springing back or gliding.
    bool Moving() const;
    void StopMovement();

    // The scroll bar's parts (empty until the view is created, or with showScrollBar off
    // from the start) and how visible it is now (0..1).
    Entity* ScrollBar() const;
    Entity* BarHandle() const;
    float BarVisibility() const { return barVisibility_; }

    // Driven by UIEventSystem, in screen pixels: a press landed in the viewport (stops the
    // motion; says whether the view was moving fast enough that the press only caught it),
    // the press became a drag, moved, and ended (flung, or cancelled).
    bool PointerDown();
    void BeginDrag(Vec2 screenPoint);
    void Drag(Vec2 screenPoint);
    void PointerUp(bool fling);
    void BeginBarDrag(Vec2 screenPoint);
    void BarDrag(Vec2 screenPoint);
    bool IsBarPart(const Entity& entity) const;
    // Wheel notches (positive: towards the top) and the scroll keys of this frame.
    void Wheel(float notches);
    void Keys(const InputState& input);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrameTick() override;
    void RemapReferences(ReferenceRemap& remap) override;

  private:
    // The viewport and the content along the screen's y, in canvas units of the content's
    // parent (screen pixels / pixelsPerUnit).
    struct Geometry {
        float viewTop = 0;
        float viewHeight = 0;
        float contentTop = 0;
        float contentHeight = 0;
        float pixelsPerUnit = 1;

        float Offset() const { return contentTop - viewTop; }
        float MaxOffset() const;
    };
    std::optional<Geometry> Measure() const;
    // Moves the content to a scroll offset (no clamping).
    void MoveTo(const Geometry& g, float offset);
    float Rubber(float excess, float size) const;
    float Unrubber(float excess, float size) const;
    // The offset past the nearer end (negative above the top), 0 within.
    static float Excess(const Geometry& g, float offset);
    void BuildBar();
    void UpdateBar(const Geometry& g, float dt);
    void Woken() { idleSeconds_ = 0; }

    Handle<RectTransform> bar_;
    Handle<RectTransform> handle_;
    Handle<UIImage> thumb_;
    Handle<UIImage> handleImage_;

    bool held_ = false;
    bool dragging_ = false;
    bool barDragging_ = false;
    bool springing_ = false;
    mutable bool warnedContent_ = false;
    float dragStartPointer_ = 0;  // screen y
    float dragStartOffset_ = 0;   // unstretched
    float velocity_ = 0;
    std::optional<float> glideTarget_;
    std::optional<float> pendingNormalized_;
    std::optional<float> lastViewHeight_;
    // Recent drag positions (game seconds, offset) for the fling's speed.
    struct Sample {
        double time;
        float offset;
    };
    std::vector<Sample> samples_;
    float idleSeconds_ = 1e9f;
    float barVisibility_ = 0;
};

}  // namespace engine
