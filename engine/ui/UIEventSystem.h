#pragma once

#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/InputState.h"
#include "engine/ui/UIButton.h"

namespace engine {

class Canvas;
class Component;
class Scene;
class ScrollRect;
struct UiScreen;

// The user interface's share of the input, one per engine (Engine::Ui). At the start of
// every frame, after the platform has filled the input state and before physics and the
// frame ticks, the engine calls Update, which
//   - hit-tests the pointer against the raycast targets of the scene's canvases in drawing
//     order (the topmost, drawn last, wins), in the screen pixels the platform draws in;
//   - tells the world whether the pointer is over the interface and whether the current
//     press began on it (InputState::pointerOverUi, pressOnUi), so the board's drag input
//     leaves presses on buttons alone whatever order the components tick in;
//   - runs the buttons: press, release on the same button = Click, hover, and Enter or
//     Space for the selected (or topmost default) button;
//   - runs the scroll views (engine/ui/ScrollRect): a press inside one that travels more
//     than DragThresholdPixels becomes a drag of its content, and the button it began on
//     lets go without a click; a press on its bar's handle drags the bar; the wheel
//     scrolls the view under the mouse, the scroll keys the last view enabled for them.
// The pointer is the game's one pointer, as input/CrossPlatformTouch sees it: the first
// touch on a touch screen, otherwise the mouse with its primary button.
class UIEventSystem {
  public:
    void Update(Scene& scene, InputState& input);
    // Canvases announce themselves when enabled; with none alive, Update costs nothing.
    void Register(Canvas& canvas);
    // Scroll views too: the last one enabled that takes the keys gets them.
    void Register(ScrollRect& view);

    bool PressOnUi() const { return pressOnUi_; }
    // The button the current press began on (while it is held), the one under the
    // pointer, and the selected one (keyboard activation; none unless set).
    UIButton* Pressed() const { return pressed_.Get(); }
    UIButton* Hovered() const { return hovered_.Get(); }
    UIButton* Selected() const { return selected_.Get(); }
    void Select(UIButton* button);
    // Whether the button shows as pressed: held with the pointer on it, or just activated
    // by a key (for a few frames).
    bool ShowsPressed(const UIButton& button) const;

    // The scroll view the current press is dragging (its content or its bar), if any.
    ScrollRect* Scrolling() const;
    // How far a press must travel to become a drag: kDragThresholdMillimetres on the
    // screen's density, and never less than kMinDragThresholdPixels.
    static float DragThresholdPixels(const InputState& input);

    // The topmost raycast target (a UIImage or UIText, or a ScrollRect's viewport) at a
    // screen point, if any; an element outside the viewports above it is not there.
    static Component* RaycastAt(const Scene& scene, const UiScreen& screen, Vec2 point);
    // The button a raycast target belongs to: the nearest one on its entity or above it.
    static UIButton* ButtonOf(const Component& target);
    // The scroll view a raycast target lies in: the nearest one on its entity or above it.
    static ScrollRect* ScrollViewOf(const Component& target);

    // Frames a key's activation shows the pressed state.
    static constexpr int kKeyPressFrames = 6;
    // A finger's wobble on a tap stays below this (about the touch slop of phones).
    static constexpr float kDragThresholdMillimetres = 1.5f;
    static constexpr float kMinDragThresholdPixels = 6;

  private:
    struct Pointer {
        bool present = false;  // a touch is down, or there is a mouse
        bool touch = false;
        Vec2 position{};
        bool pressed = false;   // went down this frame
        bool released = false;  // went up this frame (a cancelled touch is no release)
        bool cancelled = false;
        bool held = false;
    };
    enum class Gesture {
        None,
        Pending,   // a press in a scroll view, a tap unless it travels
        Dragging,  // the view's content follows the pointer
        Bar,       // the view's bar handle follows the pointer
    };
    Pointer ReadPointer(const InputState& input);
    void Reset(InputState& input);
    void EndGesture(bool fling);
    // The press of this frame or one going on, for the scroll view it began in; may end
    // the button's press.
    void RunGesture(const Pointer& pointer, Component* hit, const InputState& input);
    void ScrollByWheelAndKeys(const Scene& scene, const UiScreen& screen, const Pointer& pointer,
                              Component* hit, const InputState& input);

    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<ScrollRect>> scrollViews_;
    Handle<ScrollRect> scroll_;
    Gesture gesture_ = Gesture::None;
    Vec2 pressAt_{};
    std::optional<int> finger_;
    Handle<UIButton> pressed_;
    Handle<UIButton> hovered_;
    Handle<UIButton> selected_;
    Handle<UIButton> keyPressed_;
    int keyPressFrames_ = 0;
    // Where the pointer last searched the interface, in which scene, and what it found.
    std::optional<Vec2> lastRaycast_;
    const Scene* lastScene_ = nullptr;
    Handle<Component> lastHit_;
    bool pointerOverUi_ = false;
    bool pressOnUi_ = false;
};

}  // namespace engine
