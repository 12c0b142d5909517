#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "menus/ProgressRow.h"

namespace engine {
class Entity;
}

namespace glissade {

class GameSession;

// The progress screen's two columns: the stages 1 to 10 with how many of their twelve
// levels are solved and, under them, how many levels are solved at par ("At par 12/121"
// of the levels that have a par), and every gadget, unlocked, being worked towards (its fraction)
// or locked. Built once, at creation, from the catalogue and the save game.
//
// Every measure follows from one width W: rows are W / 2 wide and a sixth of that high,
// with an inset of 0.4 rows between them and title rows one and a half rows high. W is
// the canvas's width, taken in canvas units (its pixel width divided by its scale factor,
// so a phone of any resolution gets the same layout), and at most `maxLayoutWidth` when
// that is set: a wide desktop canvas gets a centred column instead of rows as wide as the
// window. Rows are placed by their top-left corners from the summary's top-left corner,
// y up, so they run downwards at negative y.
class ProgressSummary : public engine::ComponentBase<ProgressSummary> {
  public:
    // Makes one row (icon and label) as a child of `parent`, for a row `height` canvas
    // units high.
    using RowTemplate = std::function<ProgressRow&(engine::Entity& parent, float height)>;

    engine::Handle<engine::Canvas> ScreenCanvas;
    RowTemplate ProgressTitleRowPrefab;
    RowTemplate ProgressRowPrefab;
    std::string StageCompleteIcon;
    std::string StageIncompleteIcon;
    std::string AtParIcon;  // the at-par row's icon
    engine::Color IncompleteColor = engine::Color::White();
    engine::Color CompleteColor = engine::Color::White();
    std::shared_ptr<GameSession> session;

    // Canvas units; 0 lays out for the whole canvas width.
    float maxLayoutWidth = 0;
    // Scales the summary down, about its pivot, when its rows are taller than its parent,
    // so that a screen without scrolling shows all of them.
    bool shrinkToFitParent = false;
    // Shrinking stops at this scale, so that the rows stay legible; in a scroll view (the
    // summary's parent its content) the rest scrolls: the content takes the summary's
    // height and the room to fit is the view's.
    float minimumScale = 0;
    engine::Handle<engine::ScrollRect> scrollView;

    // Stage rows shown at least; a catalogue of more stages has a row for each.
    static constexpr int kStages = 10;

    // Lays out a row's icon (`iconSize` square, `margin` from the left) and its label
    // (after the icon and a margin, up to a margin from the right, `rowHeight` high).
    static void SetProgressRowSizes(ProgressRow& progressRow, float margin, float iconSize,
                                    float rowWidth, float rowHeight);

    // The measures of the layout made at creation, in canvas units.
    struct Measures {
        float width = 0;
        float rowWidth = 0;
        float rowHeight = 0;
        float inset = 0;
        float titleHeight = 0;
        // How far down the lower of the two columns reaches.
        float contentHeight = 0;
    };
    const Measures& Layout() const { return measures_; }

    const std::vector<engine::Handle<ProgressRow>>& TitleRows() const { return titleRows_; }
    const std::vector<engine::Handle<ProgressRow>>& StageRows() const { return stageRows_; }
    const std::vector<engine::Handle<ProgressRow>>& GadgetRows() const { return gadgetRows_; }
    const engine::Handle<ProgressRow>& AtParRow() const { return atParRow_; }
    // "At par 12/121".
    static std::string AtParText(int atPar, int levels);

    void OnCreate() override;
    // A turned phone or a new safe area: the rows shrink again to the room they have.
    void OnScreenChanged() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    float LayoutWidth() const;
    ProgressRow* MakeRow(const RowTemplate& make, engine::Vec2 topLeft, engine::Vec2 size);
    void FitParent();

    Measures measures_;
    std::vector<engine::Handle<ProgressRow>> titleRows_;
    std::vector<engine::Handle<ProgressRow>> stageRows_;
    std::vector<engine::Handle<ProgressRow>> gadgetRows_;
    engine::Handle<ProgressRow> atParRow_;
};

}  // namespace glissade
