/*
 * Scrolls a content rectangle up and down inside a viewport by changing its anchored position. The
 * offset is not stored: Measure works it out from the current layout, and MoveTo applies the
 * difference between that measurement and the wanted offset. Drags, bar drags and the setters move
 * the content directly, while the wheel, the keys and a released fling leave a glide target or a
 * velocity that OnFrameTick turns into motion. held_ suspends that motion from a press until
 * PointerUp or OnDisable clears it. Each measured tick ends by laying out and fading the bar from
 * the same geometry.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// How far a pull past an end stretches: the stretch approaches the viewport's height.
constexpr float kRubberStiffness = 0.55f;
// A fling's speed is measured over the last stretch of the drag.
constexpr double kVelocityWindow = 0.1;
// In canvas units a second, applied in both directions, so two samples very close in time cannot
// throw the content arbitrarily far.
constexpr float kMaxFlingSpeed = 12000;
// A press on a view moving faster than this only stops it.
constexpr float kCatchSpeed = 200;
// Gliding (keys, wheel): the share of the way left after a second is exp(-rate).
constexpr float kGlideRate = 16;
// Closer than this to where it is going, in canvas units, a motion has arrived.
constexpr float kArrived = 0.5f;
// The bar fades in this fast when it is needed.
constexpr float kBarAppearSeconds = 0.08f;

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// Content of 400 in a view of 1000 gives 0, not -600. The clamps to 0..MaxOffset() rely on this,
// as std::clamp needs its lower bound not to exceed the upper.
float ScrollRect::Geometry::MaxOffset() const {
    return std::max(0.0f, contentHeight - viewHeight);
}

// Gives nothing when there is no usable content or the view cannot be placed, so callers must
// handle an empty result. Screen y grows upwards here: a rectangle's max.y is its top edge.
std::optional<ScrollRect::Geometry> ScrollRect::Measure() const {
    RectTransform* rect = content.Get();
    if (!rect || !rect->Enabled() || rect->IsMarkedForDestruction())
        return std::nullopt;
    const Entity& moving = rect->GetEntity();
    if (!moving.IsDescendantOf(GetEntity())) {
        // Measure runs at least once a frame, so the flag keeps this warning from repeating. It is
        // never reset, even if content is assigned again.
        if (!warnedContent_) {
            log::Warning("the scroll view '{}' ignores its content '{}': it is not below the view",
                         GetEntity().Name(), moving.Name());
            warnedContent_ = true;
        }
        return std::nullopt;
    }
    const UiScreen screen = UiScreen::From(GetEngine().Input());
    const auto view = PlaceInCanvas(GetEntity(), screen);
    if (!view)
        return std::nullopt;
    // The anchored position that MoveTo changes is in the units of the content's own parent, so
    // deeper content needs that parent's placement. A direct child can reuse the view's.
    const auto parent =
        moving.Parent() == &GetEntity() ? view : PlaceInCanvas(*moving.Parent(), screen);
    const UiPlacement placed = PlaceChild(*parent, moving, screen, false);
    const float pixelsPerUnit = parent->unitsToPixels * parent->toScreen.scale.y;
    // The negated comparison also catches NaN. A zero scale would otherwise make the divisions
    // below infinite.
    if (!(pixelsPerUnit > 0) || !Finite(pixelsPerUnit))
        return std::nullopt;
    const Bounds viewRect = view->ScreenRect();
    const Bounds contentRect = placed.ScreenRect();
    Geometry g;
    g.pixelsPerUnit = pixelsPerUnit;
    g.viewTop = viewRect.max.y / pixelsPerUnit;
    g.viewHeight = viewRect.Size().y / pixelsPerUnit;
    g.contentTop = contentRect.max.y / pixelsPerUnit;
    g.contentHeight = contentRect.Size().y / pixelsPerUnit;
    return g;
}

// g must describe where the content is now, because only the difference is added: measured at 100
// and sent to 130, the content rises by 30. Using the same g again after a move would apply the
// shift twice.
void ScrollRect::MoveTo(const Geometry& g, float offset) {
    RectTransform* rect = content.Get();
    if (!rect || !Finite(offset))
        return;
    const float shift = offset - g.Offset();
    if (shift == 0)
        return;
    rect->SetAnchoredPosition(rect->AnchoredPosition() + Vec2{0, shift});
}

// With a maximum of 600, an offset of -20 gives -20, 300 gives 0 and 650 gives 50.
float ScrollRect::Excess(const Geometry& g, float offset) {
    if (offset < 0)
        return offset;
    const float max = g.MaxOffset();
    return offset > max ? offset - max : 0.0f;
}

// The stretch grows ever more slowly and stays below size. With a size of 1000, a pull of 100
// gives (1 - 1 / 1.055) * 1000, about 52, with the sign of the pull.
float ScrollRect::Rubber(float excess, float size) const {
    if (!(size > 0))
        return 0;
    const float stretch = (1 - 1 / (std::abs(excess) * kRubberStiffness / size + 1)) * size;
    return std::copysign(stretch, excess);
}

// The inverse of Rubber: with a size of 1000, a stretch of about 52 comes back as a pull of 100.
// The cap at 0.99 of the size keeps the divisor above zero, where the inverse would run to
// infinity.
float ScrollRect::Unrubber(float stretch, float size) const {
    if (!(size > 0))
        return 0;
    const float s = std::min(std::abs(stretch), 0.99f * size);
    return std::copysign((size / (size - s) - 1) * size / kRubberStiffness, stretch);
}

// Until the view can be measured this answers with the position waiting to be applied, or 1.
// Stretched content reads as exactly 0 or 1; at offset 150 of 600 the result is 0.75.
float ScrollRect::NormalizedPosition() const {
    const auto g = Measure();
    if (!g)
        return pendingNormalized_.value_or(1.0f);
    const float max = g->MaxOffset();
    if (!(max > 0))
        return 1;
    return std::clamp(1 - g->Offset() / max, 0.0f, 1.0f);
}

void ScrollRect::SetNormalizedPosition(float position) {
    if (!Finite(position)) {
        log::Warning("the scroll view '{}' was sent to position {}; it stays where it is",
                     GetEntity().Name(), position);
        return;
    }
    position = std::clamp(position, 0.0f, 1.0f);
    StopMovement();
    const auto g = Measure();
    if (!g) {
        pendingNormalized_ = position;
        return;
    }
    // A position still waiting from an earlier call would otherwise override this one on the next
    // tick.
    pendingNormalized_.reset();
    MoveTo(*g, (1 - position) * g->MaxOffset());
    Woken();
}

// Without a measurement there is nothing to glide from, so the request becomes a jump on the first
// tick that can measure.
void ScrollRect::GlideToNormalizedPosition(float position) {
    if (!Finite(position))
        return;
    position = std::clamp(position, 0.0f, 1.0f);
    const auto g = Measure();
    if (!g) {
        SetNormalizedPosition(position);
        return;
    }
    velocity_ = 0;
    // Kept as an offset, not as a share: if the content grows during the glide, the target stays
    // at the same distance from the top.
    glideTarget_ = (1 - position) * g->MaxOffset();
    Woken();
}

float ScrollRect::ScrollOffset() const {
    const auto g = Measure();
    return g ? g->Offset() : 0.0f;
}

// Motion stops even when the view cannot be measured, but the offset is then dropped, unlike a
// normalised position, which is kept for later.
void ScrollRect::SetScrollOffset(float offset) {
    if (!Finite(offset))
        return;
    StopMovement();
    if (const auto g = Measure()) {
        MoveTo(*g, std::clamp(offset, 0.0f, g->MaxOffset()));
        Woken();
    }
}

float ScrollRect::MaxScrollOffset() const {
    const auto g = Measure();
    return g ? g->MaxOffset() : 0.0f;
}

float ScrollRect::ViewportHeight() const {
    const auto g = Measure();
    return g ? g->viewHeight : 0.0f;
}

// The fallback is the rectangle's own SizeDelta, with no anchor span added to it.
float ScrollRect::ContentHeight() const {
    if (const auto g = Measure())
        return g->contentHeight;
    const RectTransform* rect = content.Get();
    return rect ? rect->SizeDelta().y : 0.0f;
}

void ScrollRect::SetContentHeight(float height) {
    RectTransform* rect = content.Get();
    if (!rect)
        return;
    if (!Finite(height) || height < 0) {
        log::Warning("the scroll view '{}' was given a content height of {}; it takes 0",
                     GetEntity().Name(), height);
        height = 0;
    }
    // The part of the height the anchors span, from the parent's size.
    float span = 0;
    // The height is the span plus offsetMax.y minus offsetMin.y, solved below for offsetMin.y.
    // With equal anchors, offsetMax.y at 0 and a height of 900 it becomes -900. With anchors
    // spanning a parent of 1000 units, a height of 1500 gives -500.
    if (rect->anchorMin.y != rect->anchorMax.y) {
        if (const Entity* parent = rect->GetEntity().Parent()) {
            if (const auto placed = PlaceInCanvas(*parent, UiScreen::From(GetEngine().Input())))
                span = placed->rect.Size().y * (rect->anchorMax.y - rect->anchorMin.y) /
                       placed->unitsToPixels;
        }
    }
    // The top edge stays: the player sees the same rows.
    rect->offsetMin.y = rect->offsetMax.y + span - height;
    // A drag is left alone because its next move measures again and uses the new limits. Otherwise
    // shrinking content can leave the offset past the end: in a view of 500, going from 1500 to
    // 800 lowers the maximum from 1000 to 300, and an offset of 700 is pulled back to 300.
    if (!Dragging()) {
        if (const auto g = Measure()) {
            const float offset = g->Offset();
            const float clamped = std::clamp(offset, 0.0f, g->MaxOffset());
            if (clamped != offset) {
                MoveTo(*g, clamped);
                velocity_ = 0;
            }
        }
    }
}

// The velocity alone would miss a spring whose speed is zero at that moment, and a glide, which
// keeps it at zero.
bool ScrollRect::Moving() const {
    return velocity_ != 0 || glideTarget_.has_value() || springing_;
}

// Leaves the hold and drag flags and a waiting normalised position as they are.
void ScrollRect::StopMovement() {
    velocity_ = 0;
    glideTarget_.reset();
    springing_ = false;
}

Entity* ScrollRect::ScrollBar() const {
    RectTransform* bar = bar_.Get();
    return bar ? &bar->GetEntity() : nullptr;
}

Entity* ScrollRect::BarHandle() const {
    RectTransform* handle = handle_.Get();
    return handle ? &handle->GetEntity() : nullptr;
}

// The handle and what lies below it count, which includes the thumb. The bar's own entity does
// not.
bool ScrollRect::IsBarPart(const Entity& entity) const {
    const Entity* handle = BarHandle();
    return handle && (&entity == handle || entity.IsDescendantOf(*handle));
}

bool ScrollRect::PointerDown() {
    // Read before StopMovement clears it. Only velocity counts, so a press that stops a glide
    // returns false.
    const bool fast = std::abs(velocity_) > kCatchSpeed;
    StopMovement();
    held_ = true;
    return fast;
}

// Sets held_ itself, so it does not depend on an earlier PointerDown. If the view cannot be
// measured no drag begins, and Drag then ignores its calls.
void ScrollRect::BeginDrag(Vec2 screenPoint) {
    const auto g = Measure();
    if (!g)
        return;
    StopMovement();
    held_ = true;
    dragging_ = true;
    dragStartPointer_ = screenPoint.y;
    const float offset = g->Offset();
    // Drag stretches its raw offset again, so the start must be stored unstretched or the content
    // would jump. In a view of 1000 with a maximum of 600, content caught at 652 starts from a raw
    // 700, which Drag turns back into 652.
    const float excess = Excess(*g, offset);
    // Caught while stretched past an end: the pull goes on from that stretch.
    dragStartOffset_ =
        offset - excess +
        (movementType == MovementType::Elastic ? Unrubber(excess, g->viewHeight) : 0);
    samples_.clear();
    // The starting point counts as a sample, so a drag with a single move can still give a fling
    // its two points.
    samples_.push_back({GetEngine().GetTime().now, offset});
    Woken();
}

void ScrollRect::Drag(Vec2 screenPoint) {
    if (!dragging_)
        return;
    const auto g = Measure();
    if (!g)
        return;
    // Measured from the start of the drag, not from the last move, so clamping and stretching do
    // not build up. At 2 pixels a unit, 30 pixels upwards add 15. After a pull to a raw 700 with a
    // maximum of 600, the pointer must come back 100 units before the content leaves the end.
    const float raw = dragStartOffset_ + (screenPoint.y - dragStartPointer_) / g->pixelsPerUnit;
    float offset = std::clamp(raw, 0.0f, g->MaxOffset());
    if (movementType == MovementType::Elastic)
        offset += Rubber(raw - offset, g->viewHeight);
    MoveTo(*g, offset);
    const double now = GetEngine().GetTime().now;
    samples_.push_back({now, offset});
    // The small tolerance keeps a sample that sits on the edge of the window despite rounding. The
    // sample just added always stays.
    std::erase_if(samples_, [&](const Sample& s) { return s.time < now - kVelocityWindow - 1e-9; });
    Woken();
}

void ScrollRect::PointerUp(bool fling) {
    velocity_ = 0;
    // The speed must be worked out before the samples and dragging_ are cleared below. Moving 30
    // units within 0.1 seconds gives 300 units a second. Bar drags do not set dragging_, so they
    // end without a fling.
    if (dragging_ && fling && inertia && samples_.size() >= 2) {
        const Sample& first = samples_.front();
        const Sample& last = samples_.back();
        const double span = last.time - first.time;
        // Samples taken at the same game time would divide by zero.
        if (span > 0) {
            const auto speed = static_cast<float>((last.offset - first.offset) / span);
            velocity_ = std::clamp(speed, -kMaxFlingSpeed, kMaxFlingSpeed);
        }
    }
    if (std::abs(velocity_) < stopSpeed)
        velocity_ = 0;
    samples_.clear();
    held_ = dragging_ = barDragging_ = false;
    Woken();
}

void ScrollRect::BeginBarDrag(Vec2 screenPoint) {
    const auto g = Measure();
    if (!g)
        return;
    StopMovement();
    held_ = true;
    barDragging_ = true;
    dragStartPointer_ = screenPoint.y;
    // The bar has no elastic stretch, so content caught past an end snaps to that end first.
    dragStartOffset_ = std::clamp(g->Offset(), 0.0f, g->MaxOffset());
    MoveTo(*g, dragStartOffset_);
    Woken();
}

void ScrollRect::BarDrag(Vec2 screenPoint) {
    if (!barDragging_)
        return;
    const auto g = Measure();
    const RectTransform* bar = bar_.Get();
    const RectTransform* handle = handle_.Get();
    if (!g || !bar || !handle)
        return;
    const auto track = bar->ScreenRect();
    const auto knob = handle->ScreenRect();
    if (!track || !knob)
        return;
    // The handle follows the pointer: its travel along the track is the content's.
    const float travel = track->Size().y - knob->Size().y;
    // A handle that fills its track has no room to move, and the division below would fail.
    if (!(travel > 0))
        return;
    // Moving the pointer down lowers its y but raises the offset, hence the reversed difference.
    // Both lengths are in pixels, so the scale cancels out: on a track of 400 with a handle of
    // 100, moving down 150 covers half of the maximum offset.
    const float moved = (dragStartPointer_ - screenPoint.y) / travel;
    MoveTo(*g, std::clamp(dragStartOffset_ + moved * g->MaxOffset(), 0.0f, g->MaxOffset()));
    Woken();
}

void ScrollRect::Wheel(float notches) {
    if (!Finite(notches) || notches == 0 || held_)
        return;
    const auto g = Measure();
    if (!g)
        return;
    // Notches add up while a glide is under way, so a fast spin goes far.
    const float from = glideTarget_.value_or(std::clamp(g->Offset(), 0.0f, g->MaxOffset()));
    velocity_ = 0;
    // Positive notches go towards the top, hence the minus. From 320 with a line step of 160, a
    // notch of -1 aims at 480 and a second one at 640, even if the content has barely moved, as
    // long as the maximum allows it.
    glideTarget_ = std::clamp(from - notches * lineStep, 0.0f, g->MaxOffset());
    Woken();
}

void ScrollRect::Keys(const InputState& input) {
    if (!keyboardScrolling || held_)
        return;
    const auto g = Measure();
    if (!g)
        return;
    // A key listed several times in keysDown counts that many times, so quick repeats within one
    // frame are not lost.
    const auto count = [&](Key key) {
        return static_cast<float>(std::count(input.keysDown.begin(), input.keysDown.end(), key));
    };
    const float lines = count(Key::ScrollDown) - count(Key::ScrollUp);
    const float pages = count(Key::PageDown) - count(Key::PageUp);
    const bool home = input.KeyDown(Key::Home);
    const bool end = input.KeyDown(Key::End);
    if (lines == 0 && pages == 0 && !home && !end)
        return;
    const float max = g->MaxOffset();
    float target = glideTarget_.value_or(std::clamp(g->Offset(), 0.0f, max));
    target += lines * lineStep + pages * pageFraction * g->viewHeight;
    // Home and End replace whatever the line and page keys added, and End wins when both are down.
    if (home)
        target = 0;
    if (end)
        target = max;
    velocity_ = 0;
    springing_ = false;
    glideTarget_ = std::clamp(target, 0.0f, max);
    Woken();
}

// A view that already refers to a bar keeps it and gets no second one. This is the only place the
// bar is built, so turning showScrollBar on later does not create it.
void ScrollRect::OnCreate() {
    if (showScrollBar && !bar_)
        BuildBar();
}

void ScrollRect::OnEnable() {
    GetEngine().Ui().Register(*this);
}

void ScrollRect::OnDisable() {
    // A press in progress ends here without a PointerUp. If held_ stayed set, the view would run
    // no motion once enabled again.
    held_ = dragging_ = barDragging_ = false;
    samples_.clear();
    StopMovement();
    if (Entity* bar = ScrollBar(); bar && bar->ActiveSelf())
        bar->SetActive(false);
}

void ScrollRect::OnFrameTick() {
    auto g = Measure();
    if (!g) {
        if (Entity* bar = ScrollBar(); bar && bar->ActiveSelf())
            bar->SetActive(false);
        return;
    }
    const auto dt = static_cast<float>(GetEngine().GetTime().deltaTime);
    const float max = g->MaxOffset();
    const float start = g->Offset();
    float offset = start;

    if (pendingNormalized_) {
        offset = (1 - *pendingNormalized_) * max;
        pendingNormalized_.reset();
    }
    // A new screen size (a turned phone, a resized window) settles at once, no spring.
    if (lastViewHeight_ && std::abs(*lastViewHeight_ - g->viewHeight) > 0.01f && !held_)
        offset = std::clamp(offset, 0.0f, max);
    // Updated during a hold too, so a resize in the middle of a drag is not mistaken for a new one
    // after release.
    lastViewHeight_ = g->viewHeight;

    springing_ = false;
    // At most one kind of motion runs in a tick, and the order decides which: a glide, then the
    // return from past an end, then coasting.
    if (!held_) {
        const float excess = Excess(*g, offset);
        if (glideTarget_) {
            // Clamped again because the content may have shrunk since the target was set.
            const float target = std::clamp(*glideTarget_, 0.0f, max);
            // The exponential makes the result independent of the frame rate: two half steps equal
            // one whole step. At 1/60 second the factor is about 0.23, so 400 units left shrink by
            // about 94.
            offset += (target - offset) * (1 - std::exp(-kGlideRate * dt));
            if (std::abs(target - offset) < kArrived) {
                offset = target;
                glideTarget_.reset();
            }
            velocity_ = 0;
        } else if (excess != 0 && movementType == MovementType::Elastic) {
            // A critically damped spring back to the end, stepped exactly.
            const float omega = 2 / std::max(elasticity, 0.01f);
            // Uses the closed solution, so a long frame cannot make the spring unstable. An
            // elasticity of 0.1 gives omega 20; from a stretch of 50 at rest, 1/60 second makes
            // pull 16.7 and decay 0.717, leaving a stretch of about 47.8 and a speed of about
            // -239.
            const float pull = (velocity_ + omega * excess) * dt;
            const float decay = std::exp(-omega * dt);
            float stretch = (excess + pull) * decay;
            float speed = (velocity_ - omega * pull) * decay;
            // Ends when the content is both close and slow, or when the step would carry it
            // through the end. A stretch of 50 thrown back at -5000 comes out near -12 after 1/60
            // second, so it is set on the end instead of coasting inwards.
            if ((std::abs(stretch) < kArrived && std::abs(speed) < stopSpeed) ||
                stretch * excess < 0) {
                stretch = 0;
                speed = 0;
            } else {
                springing_ = true;
            }
            offset = (excess < 0 ? 0.0f : max) + stretch;
            velocity_ = speed;
        } else if (excess != 0) {
            offset = std::clamp(offset, 0.0f, max);
            velocity_ = 0;
        } else if (velocity_ != 0) {
            // The power of dt gives the same slowing over a second at any frame rate: with 0.135,
            // a frame of 1/60 second keeps about 97% of the speed.
            velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            offset += velocity_ * dt;
            // Elastic content may coast past the end here; the next tick's spring takes it over
            // with the speed it still has.
            if (movementType == MovementType::Clamped && Excess(*g, offset) != 0) {
                offset = std::clamp(offset, 0.0f, max);
                velocity_ = 0;
            }
            if (std::abs(velocity_) < stopSpeed)
                velocity_ = 0;
        }
    }
    if (offset != start) {
        MoveTo(*g, offset);
        // MoveTo changes the rectangle but not g. UpdateBar reads the offset from g and would
        // otherwise draw the bar at the position before this move.
        g->contentTop += offset - start;
    }
    if (Moving() || Dragging())
        Woken();
    else
        idleSeconds_ += dt;
    UpdateBar(*g, dt);
}

// Nests the thumb in the handle and the handle in the bar, and sets no sizes: UpdateBar lays them
// out from the current settings. The thumb is no raycast target, so a press on it goes to the
// handle.
void ScrollRect::BuildBar() {
    Scene& scene = GetScene();
    Entity& bar = scene.CreateEntity("Scroll Bar", &GetEntity());
    auto& barRect = bar.AddComponent<RectTransform>();
    Entity& handle = scene.CreateEntity("Handle", &bar);
    auto& handleRect = handle.AddComponent<RectTransform>();
    // The handle is wider than it looks, to be easy to take hold of; it is the raycast target.
    auto& handleImage = handle.AddComponent<UIImage>(std::string(), Color{1, 1, 1, 0});
    Entity& thumb = scene.CreateEntity("Thumb", &handle);
    thumb.AddComponent<RectTransform>();
    auto& thumbImage = thumb.AddComponent<UIImage>(barPicture, barColor);
    thumbImage.slice = barSlice;
    thumbImage.sliceScale = barSliceScale;
    thumbImage.raycastTarget = false;
    bar_ = HandleTo(&barRect);
    handle_ = HandleTo(&handleRect);
    handleImage_ = HandleTo(&handleImage);
    thumb_ = HandleTo(&thumbImage);
    bar.SetActive(false);  // until there is something to scroll
}

void ScrollRect::UpdateBar(const Geometry& g, float dt) {
    Entity* bar = ScrollBar();
    RectTransform* barRect = bar_.Get();
    RectTransform* handle = handle_.Get();
    UIImage* thumb = thumb_.Get();
    UIImage* handleImage = handleImage_.Get();
    if (!bar || !barRect || !handle || !thumb || !handleImage)
        return;
    const float max = g.MaxOffset();
    const float track = g.viewHeight - 2 * barMargin;
    // Content that overflows by no more than kArrived counts as fitting. The track must be
    // positive because the handle's length is divided by it below. Visibility restarts at 0, so a
    // bar that is needed again fades in.
    if (!showScrollBar || !(max > kArrived) || !(track > 0)) {
        barVisibility_ = 0;
        if (bar->ActiveSelf())
            bar->SetActive(false);
        return;
    }
    // Drawn over the content: the last child of the view (moved out and back in to go to
    // the end, when children came after it).
    if (GetEntity().Children().back().get() != bar) {
        bar->SetParent(nullptr, false);
        bar->SetParent(&GetEntity(), false);
    }

    // Places the bar's centre line relative to the viewport's right edge. With a margin of 8, a
    // width of 10 and a hit width of 56, x is -13 and the strip runs from -41 to 15, while the
    // thumb covers only -18 to -8.
    const float x = -barMargin - barWidth / 2;
    barRect->anchorMin = {1, 0};
    barRect->anchorMax = {1, 1};
    barRect->offsetMin = {x - barHitWidth / 2, barMargin};
    barRect->offsetMax = {x + barHitWidth / 2, -barMargin};
    // The handle's length is the viewport's share of the content; past an end it shrinks
    // by the stretch, as the content is pulled away.
    const float offset = g.Offset();
    const float stretch = std::abs(Excess(g, offset));
    // A share of the track, not a length in units. A view of 1000 over content of 4000 gives 0.25,
    // and a stretch of 100 makes it 0.225.
    float length = std::clamp(g.viewHeight / g.contentHeight, 0.0f, 1.0f);
    length = std::max(length * (1 - stretch / g.viewHeight), minHandleLength / track);
    // On a track shorter than minHandleLength the minimum share exceeds 1: 80 on a track of 60 is
    // 1.33.
    length = std::min(length, 1.0f);
    const float n = std::clamp(1 - offset / max, 0.0f, 1.0f);
    // Only the track left over by the handle is travelled, so the handle stays inside at both
    // ends. Halfway with a length of 0.25, top is 0.625 and the bottom 0.375.
    const float top = 1 - (1 - n) * (1 - length);
    handle->anchorMin = {0, top - length};
    handle->anchorMax = {1, top};
    handle->offsetMin = {0, 0};
    handle->offsetMax = {0, 0};
    auto* thumbRect = thumb->GetComponent<RectTransform>();
    if (thumbRect) {
        thumbRect->anchorMin = {0.5f, 0};
        thumbRect->anchorMax = {0.5f, 1};
        thumbRect->offsetMin = {-barWidth / 2, 0};
        thumbRect->offsetMax = {barWidth / 2, 0};
    }

    bool shown = Dragging() || Moving() || idleSeconds_ < barShowSeconds || !barFades;
    const InputState& input = GetEngine().Input();
    if (!shown && !input.touchSupported && bar->ActiveSelf()) {
        // The mouse over the bar's strip brings it back, to be taken hold of.
        if (const auto strip = barRect->ScreenRect())
            shown = strip->Contains(input.mousePosition);
    }
    if (shown)
        barVisibility_ = std::min(1.0f, barVisibility_ + dt / kBarAppearSeconds);
    else
        barVisibility_ = std::max(0.0f, barVisibility_ - dt / std::max(barFadeSeconds, 0.01f));
    if (!barFades)
        barVisibility_ = 1;
    if (thumb->picture != barPicture)
        thumb->picture = barPicture;
    thumb->slice = barSlice;
    thumb->sliceScale = barSliceScale;
    thumb->color = {barColor.r, barColor.g, barColor.b, barColor.a * barVisibility_};
    // The handle is wider than the thumb and has no visible fill, so once faded it would still
    // catch presses meant for the content.
    handleImage->raycastTarget = barVisibility_ > 0;
    // The bar stays active even when fully faded, because the mouse test above works only on an
    // active bar.
    if (!bar->ActiveSelf())
        bar->SetActive(true);
}

// Covers each Handle member of the class; a new one must be added here as well.
void ScrollRect::RemapReferences(ReferenceRemap& remap) {
    remap(content);
    remap(bar_);
    remap(handle_);
    remap(thumb_);
    remap(handleImage_);
}

}  // namespace engine
