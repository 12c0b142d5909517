#include "engine/ui/UIEventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {

namespace {

bool Counts(const Component* c) {
    return c && c->Enabled() && !c->IsMarkedForDestruction();
}

bool Usable(const UIButton* button) {
    return button && button->IsActiveAndEnabled() && button->Interactable();
}

}  // namespace

void UIEventSystem::Register(Canvas& canvas) {
    if (std::none_of(canvases_.begin(), canvases_.end(),
                     [&](const Handle<Canvas>& c) { return c.Get() == &canvas; })) {
        canvases_.push_back(HandleTo(&canvas));
    }
}

void UIEventSystem::Register(ScrollRect& view) {
    std::erase_if(scrollViews_,
                  [&](const Handle<ScrollRect>& v) { return !v || v.Get() == &view; });
    scrollViews_.push_back(HandleTo(&view));
}

ScrollRect* UIEventSystem::Scrolling() const {
    return gesture_ == Gesture::Dragging || gesture_ == Gesture::Bar ? scroll_.Get() : nullptr;
}

float UIEventSystem::DragThresholdPixels(const InputState& input) {
    const float byDensity = kDragThresholdMillimetres / 25.4f * input.screenDpi;
    return std::isfinite(byDensity) ? std::max(kMinDragThresholdPixels, byDensity)
                                    : kMinDragThresholdPixels;
}

void UIEventSystem::Select(UIButton* button) {
    UIButton* before = selected_.Get();
    selected_ = HandleTo(button);
    if (before && before != button)
        before->Refresh();
    if (button)
        button->Refresh();
}

bool UIEventSystem::ShowsPressed(const UIButton& button) const {
    if (keyPressed_ == &button && keyPressFrames_ > 0)
        return true;
    return pressed_ == &button && hovered_ == &button;
}

Component* UIEventSystem::RaycastAt(const Scene& scene, const UiScreen& screen, Vec2 point) {
    Component* hit = nullptr;
    VisitUi(scene, screen, false, [&](const Entity& entity, const UiPlacement& placed) {
        bool target = false;
        Component* first = nullptr;
        for (const auto& component : entity.Components()) {
            if (!Counts(component.get()))
                continue;
            if (auto* image = dynamic_cast<UIImage*>(component.get());
                image && image->raycastTarget)
                target = true;
            else if (auto* text = dynamic_cast<UIText*>(component.get());
                     text && text->raycastTarget)
                target = true;
            else if (dynamic_cast<ScrollRect*>(component.get()))
                target = true;  // a press between its items still drags it
            else
                continue;
            if (!first)
                first = component.get();
        }
        // Later in drawing order is on top: the last hit wins.
        if (target && placed.ScreenRect().Contains(point) && placed.InClip(point))
            hit = first;
    });
    return hit;
}

UIButton* UIEventSystem::ButtonOf(const Component& target) {
    for (const Entity* e = &target.GetEntity(); e; e = e->Parent()) {
        if (auto* button = e->GetComponent<UIButton>(); Counts(button))
            return button;
        if (auto* canvas = e->GetComponent<Canvas>(); Counts(canvas))
            return nullptr;
    }
    return nullptr;
}

ScrollRect* UIEventSystem::ScrollViewOf(const Component& target) {
    for (const Entity* e = &target.GetEntity(); e; e = e->Parent()) {
        if (auto* view = e->GetComponent<ScrollRect>(); Counts(view))
            return view;
        if (auto* canvas = e->GetComponent<Canvas>(); Counts(canvas))
            return nullptr;
    }
    return nullptr;
}

UIEventSystem::Pointer UIEventSystem::ReadPointer(const InputState& input) {
    Pointer p;
    if (!input.touchSupported) {
        finger_.reset();
        p.present = true;
        p.position = input.mousePosition;
        p.pressed = input.mousePressedThisFrame;
        p.released = input.mouseReleasedThisFrame;
        p.held = input.mouseHeld;
        return p;
    }
    p.touch = true;
    if (finger_) {
        auto it = std::find_if(input.touches.begin(), input.touches.end(),
                               [&](const Touch& t) { return t.fingerId == *finger_; });
        if (it == input.touches.end() || it->phase == TouchPhase::Canceled) {
            p.cancelled = true;
            finger_.reset();
            return p;
        }
        p.present = true;
        p.position = it->position;
        if (it->phase == TouchPhase::Ended) {
            p.released = true;
            finger_.reset();
        } else {
            p.held = true;
        }
        return p;
    }
    // A new press: the first touch that began this frame, as CrossPlatformTouch sees a
    // single touch begin.
    auto it = std::find_if(input.touches.begin(), input.touches.end(),
                           [](const Touch& t) { return t.phase == TouchPhase::Began; });
    if (it != input.touches.end()) {
        finger_ = it->fingerId;
        p.present = true;
        p.position = it->position;
        p.pressed = true;
        p.held = true;
    }
    return p;
}

void UIEventSystem::EndGesture(bool fling) {
    if (ScrollRect* view = scroll_.Get(); view && gesture_ != Gesture::None)
        view->PointerUp(fling);
    scroll_.Reset();
    gesture_ = Gesture::None;
}

void UIEventSystem::RunGesture(const Pointer& pointer, Component* hit, const InputState& input) {
    if (pointer.cancelled) {
        EndGesture(false);
        return;
    }
    if (pointer.pressed) {
        EndGesture(false);
        ScrollRect* view = hit ? ScrollViewOf(*hit) : nullptr;
        if (!view)
            return;
        scroll_ = HandleTo(view);
        pressAt_ = pointer.position;
        if (view->IsBarPart(hit->GetEntity())) {
            gesture_ = Gesture::Bar;
            view->BeginBarDrag(pointer.position);
            pressed_.Reset();
        } else {
            gesture_ = Gesture::Pending;
            // A press that stops a moving list only stops it: the button under it, which
            // the player could not aim at, is not pressed.
            if (view->PointerDown())
                pressed_.Reset();
        }
        return;
    }
    ScrollRect* view = scroll_.Get();
    if (!view || gesture_ == Gesture::None) {
        scroll_.Reset();
        gesture_ = Gesture::None;
        return;
    }
    if (!pointer.held && !pointer.released) {
        EndGesture(false);
        return;
    }
    const Vec2 travel = pointer.position - pressAt_;
    const float threshold = DragThresholdPixels(input);
    if (gesture_ == Gesture::Pending && travel.Length() > threshold) {
        // A drag of the view, not a tap: the button lets go, and the content follows the
        // pointer from where it crossed the threshold (no jump by that distance, nor a loss
        // of a fast first move).
        gesture_ = Gesture::Dragging;
        view->BeginDrag(pressAt_ + travel * (threshold / travel.Length()));
        pressed_.Reset();
    }
    if (gesture_ == Gesture::Dragging)
        view->Drag(pointer.position);
    else if (gesture_ == Gesture::Bar)
        view->BarDrag(pointer.position);
    if (pointer.released)
        EndGesture(true);
}

void UIEventSystem::ScrollByWheelAndKeys(const Scene& scene, const UiScreen& screen,
                                         const Pointer& pointer, Component* hit,
                                         const InputState& input) {
    if (input.wheel.y != 0) {
        // The wheel is the mouse's, also on a touch screen.
        Component* under = hit;
        if (pointer.touch || !pointer.present)
            under = RaycastAt(scene, screen, input.mousePosition);
        if (ScrollRect* view = under ? ScrollViewOf(*under) : nullptr)
            view->Wheel(input.wheel.y);
    }
    static constexpr Key kScrollKeys[] = {Key::ScrollUp, Key::ScrollDown, Key::PageUp,
                                          Key::PageDown, Key::Home,       Key::End};
    if (std::none_of(std::begin(kScrollKeys), std::end(kScrollKeys),
                     [&](Key key) { return input.KeyDown(key); })) {
        return;
    }
    std::erase_if(scrollViews_, [](const Handle<ScrollRect>& v) { return !v; });
    for (auto it = scrollViews_.rbegin(); it != scrollViews_.rend(); ++it) {
        ScrollRect* view = it->Get();
        if (view->IsActiveAndEnabled() && view->keyboardScrolling) {
            view->Keys(input);
            return;
        }
    }
}

void UIEventSystem::Reset(InputState& input) {
    std::vector<UIButton*> shown{pressed_.Get(), hovered_.Get(), keyPressed_.Get()};
    EndGesture(false);
    finger_.reset();
    pressed_.Reset();
    hovered_.Reset();
    keyPressed_.Reset();
    keyPressFrames_ = 0;
    pointerOverUi_ = pressOnUi_ = false;
    input.pointerOverUi = input.pressOnUi = false;
    for (UIButton* button : shown) {
        if (button)
            button->Refresh();
    }
}

void UIEventSystem::Update(Scene& scene, InputState& input) {
    std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c; });
    if (canvases_.empty()) {
        if (pointerOverUi_ || pressOnUi_ || pressed_ || hovered_ || keyPressed_ || finger_ ||
            gesture_ != Gesture::None)
            Reset(input);
        input.pointerOverUi = input.pressOnUi = false;
        return;
    }
    // Buttons whose look may change this frame.
    std::vector<UIButton*> touched{pressed_.Get(), hovered_.Get(), keyPressed_.Get()};
    std::vector<UIButton*> clicked;

    const UiScreen screen = UiScreen::From(input);
    const Pointer pointer = ReadPointer(input);
    // A mouse resting where it was, with nothing pressed, is over what it was over: the
    // user interface is only searched when the pointer does something (a press always
    // searches afresh). A game played without a pointer, as by the testers, pays nothing.
    // A scroll view in motion moves what is under it, so it is searched again.
    std::erase_if(scrollViews_, [](const Handle<ScrollRect>& v) { return !v; });
    const bool scrolling =
        input.wheel.y != 0 ||
        std::any_of(scrollViews_.begin(), scrollViews_.end(), [](const Handle<ScrollRect>& v) {
            return v->IsActiveAndEnabled() && v->Moving();
        });
    const bool idle = !pointer.touch && !pointer.pressed && !pointer.released && !pointer.held &&
                      !pointer.cancelled && !scrolling && lastRaycast_ &&
                      pointer.position == *lastRaycast_ && &scene == lastScene_;
    Component* hit = nullptr;
    if (idle) {
        hit = lastHit_.Get();
    } else if (pointer.present) {
        hit = RaycastAt(scene, screen, pointer.position);
        lastRaycast_ = pointer.position;
        lastScene_ = &scene;
        lastHit_ = hit ? Handle<Component>(hit->Self()) : Handle<Component>();
    }
    UIButton* under = hit ? ButtonOf(*hit) : nullptr;
    pointerOverUi_ = hit != nullptr;

    if (pointer.cancelled) {
        pressed_.Reset();
        pressOnUi_ = false;
    }
    if (pointer.pressed) {
        pressOnUi_ = hit != nullptr;
        pressed_ = HandleTo(Usable(under) ? under : nullptr);
    } else if (!pointer.held && !pointer.released) {
        // No press is going on (and none ended this frame): nothing belongs to anyone.
        pressOnUi_ = false;
        pressed_.Reset();
    }
    RunGesture(pointer, hit, input);
    // Hover: the mouse over a button while its button is up; a held press shows only on
    // the button it began on (a drag of the board passing over a button does not light it).
    const bool held = pointer.held && !pointer.released;
    const bool hovers =
        pointer.touch ? held && under == pressed_.Get() : !held || under == pressed_.Get();
    hovered_ = HandleTo(hovers ? under : nullptr);
    if (pointer.released) {
        UIButton* button = pressed_.Get();
        if (button && button == under && Usable(button))
            clicked.push_back(button);
        pressed_.Reset();
    }

    ScrollByWheelAndKeys(scene, screen, pointer, hit, input);

    if (keyPressFrames_ > 0 && --keyPressFrames_ == 0)
        keyPressed_.Reset();
    if (input.KeyDown(Key::Submit)) {
        UIButton* target = Usable(selected_.Get()) ? selected_.Get() : nullptr;
        if (!target) {
            // The topmost default button: the last in drawing order.
            VisitUi(scene, screen, false, [&](const Entity& entity, const UiPlacement&) {
                auto* button = entity.GetComponent<UIButton>();
                if (Usable(button) && button->isDefault)
                    target = button;
            });
        }
        if (target) {
            if (keyPressed_ && keyPressed_ != target)
                touched.push_back(keyPressed_.Get());
            keyPressed_ = HandleTo(target);
            keyPressFrames_ = kKeyPressFrames;
            clicked.push_back(target);
        }
    }

    input.pointerOverUi = pointerOverUi_;
    input.pressOnUi = pressOnUi_;

    for (UIButton* button : {pressed_.Get(), hovered_.Get(), keyPressed_.Get()})
        touched.push_back(button);
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (UIButton* button : touched) {
        if (button)
            button->Refresh();
    }
    // Last, as handlers may change anything (destroy the button, load a scene).
    std::vector<Handle<UIButton>> handles;
    for (UIButton* button : clicked)
        handles.push_back(HandleTo(button));
    for (const Handle<UIButton>& button : handles) {
        if (UIButton* b = button.Get(); Usable(b))
            b->Click.Raise();
    }
}

}  // namespace engine
