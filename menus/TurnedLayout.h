#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace glissade {

// Where a rectangle stands in its parent: what RectTransform's placing helpers set.
struct RectPlacement {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 offsetMin{0, 0};
    engine::Vec2 offsetMax{0, 0};
    engine::Vec2 pivot{0.5f, 0.5f};

    static RectPlacement Of(const engine::RectTransform& rect);
    // Anchored at one point (RectTransform::Place).
    static RectPlacement At(engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 position,
                            engine::Vec2 size);
    // Filling the parent less the margins (RectTransform::Stretch).
    static RectPlacement Stretched(float left, float bottom, float right, float top);
    void ApplyTo(engine::RectTransform& rect) const;
};

// A menu screen's two arrangements: upright, and turned on its side. Each rectangle listed
// takes its upright or its turned placement from the canvas's shape (wider than tall in
// canvas units is turned), when listed, at the start and whenever the screen changes.
//
// The canvas turns with the screen (Canvas::turnWithScreen), so a unit is as large on the
// screen either way and a button keeps its size; what changes is where things stand.
class TurnedLayout : public engine::ComponentBase<TurnedLayout> {
  public:
    engine::Handle<engine::Canvas> canvas;

    // The rectangle's placement as it is now is its upright one.
    void Add(engine::RectTransform& rect, const RectPlacement& turned);
    void Add(engine::RectTransform& rect, const RectPlacement& upright,
             const RectPlacement& turned);
    // Called with the arrangement after each layout, for what a placement cannot say (a
    // text's size, say).
    std::function<void(bool turned)> afterLayOut;

    bool Turned() const;
    void LayOut();

    void OnStart() override { LayOut(); }
    void OnScreenChanged() override { LayOut(); }
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    struct Entry {
        engine::Handle<engine::RectTransform> rect;
        RectPlacement upright;
        RectPlacement turned;
    };
    std::vector<Entry> entries_;
};

}  // namespace glissade
