#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace glissade {

// Arranges the level screen's controls for the shape of the screen, at the start and
// whenever the screen changes. Upright: the title band along the top, the buttons in a row
// along the bottom and the board's room between them. Turned on its side: the board takes
// the whole height, and the title band and the buttons (two by two) stand in a column at
// its left, so that the squares stay finger-sized.
//
// Sizes are canvas units of a canvas that turns with the screen (Canvas::turnWithScreen),
// so a button is as large on the screen either way.
class LevelControlsLayout : public engine::ComponentBase<LevelControlsLayout> {
  public:
    // Upright: the bands' heights; turned: the top band's height in the column.
    static constexpr float kTopBandHeight = 0.14f * 1920;
    static constexpr float kBottomBandHeight = 0.1f * 1920;
    static constexpr float kSideMargin = 0.04f * 1080;
    static constexpr float kButtonWidth = 234;
    static constexpr float kButtonHeight = 132;
    static constexpr float kButtonGap = 22;
    // Turned: the column's inner margin, and the board's margin from the screen's edges.
    static constexpr float kColumnMargin = 30;
    static constexpr float kBoardMargin = 24;
    static constexpr float kColumnWidth = 2 * kButtonWidth + kButtonGap + 2 * kColumnMargin;

    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::RectTransform> topBand;
    engine::Handle<engine::RectTransform> bottomBand;
    engine::Handle<engine::RectTransform> playViewport;
    // In reading order (back, restart, undo, hint): a row upright, two rows turned.
    std::vector<engine::Handle<engine::RectTransform>> buttons;
    // Drawn round one of the buttons (restart's glow), and which.
    engine::Handle<engine::RectTransform> buttonHighlight;
    int highlightedButton = 1;

    // Whether the screen is wider than tall, as the canvas sees it now.
    bool Turned() const;
    void LayOut();

    void OnStart() override;
    void OnScreenChanged() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void LayOutUpright();
    void LayOutTurned();
    // Turned: the rows of buttons, and the height of the band that holds them.
    int Rows() const;
    float ButtonBlockHeight() const;
    // Where button i stands in its band, from the band's centre.
    engine::Vec2 ButtonPosition(std::size_t i, bool turned) const;
};

}  // namespace glissade
