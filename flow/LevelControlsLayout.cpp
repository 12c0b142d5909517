/*
 * Recomputes the whole arrangement from the canvas's current shape, both when the component starts
 * and at each screen change. Bands and viewport are set first, then the buttons are placed from
 * their centres, with the glow following its button. No earlier layout is remembered, so a pass
 * can be repeated freely. Handles that resolve to nothing are skipped, leaving the rest to be laid
 * out.
 */
#include "flow/LevelControlsLayout.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace glissade {

namespace {

void SetRect(engine::RectTransform& rect, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
             engine::Vec2 offsetMin, engine::Vec2 offsetMax) {
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.offsetMin = offsetMin;
    rect.offsetMax = offsetMax;
}

}  // namespace

void LevelControlsLayout::RemapReferences(engine::ReferenceRemap& remap) {
    remap(canvas);
    remap(topBand);
    remap(bottomBand);
    remap(playViewport);
    for (auto& button : buttons)
        remap(button);
    remap(buttonHighlight);
}

bool LevelControlsLayout::Turned() const {
    const engine::Canvas* c = canvas.Get();
    if (!c)
        return false;
    // The comparison is strict, so a square screen counts as upright, as does a missing canvas.
    const engine::Vec2 units = c->SizeInUnits(c->PixelSize());
    return units.x > units.y;
}

void LevelControlsLayout::OnStart() {
    LayOut();
}

void LevelControlsLayout::OnScreenChanged() {
    LayOut();
}

void LevelControlsLayout::LayOut() {
    const bool turned = Turned();
    if (turned)
        LayOutTurned();
    else
        LayOutUpright();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::RectTransform* rect = buttons[i].Get();
        if (!rect)
            continue;
        // The current size is handed back in, so a pass moves a button without resizing it.
        rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, ButtonPosition(i, turned), rect->SizeDelta());
        // An index that matches no button, such as -1, leaves the glow where it was.
        if (static_cast<int>(i) == highlightedButton)
            if (engine::RectTransform* glow = buttonHighlight.Get())
                glow->Place({0.5f, 0.5f}, {0.5f, 0.5f}, ButtonPosition(i, turned),
                            glow->SizeDelta());
    }
}

void LevelControlsLayout::LayOutUpright() {
    if (engine::RectTransform* top = topBand.Get())
        top->BandAlongTop(kTopBandHeight);
    if (engine::RectTransform* bottom = bottomBand.Get())
        bottom->BandAlongBottom(kBottomBandHeight);
    // Between the bands, with a margin at the sides.
    if (engine::RectTransform* viewport = playViewport.Get())
        viewport->Stretch(kSideMargin, kBottomBandHeight, kSideMargin, kTopBandHeight);
}

void LevelControlsLayout::LayOutTurned() {
    // The column along the left edge: the title band at its top, the buttons at its foot.
    if (engine::RectTransform* top = topBand.Get())
        SetRect(*top, {0, 1}, {0, 1}, {0, -kTopBandHeight}, {kColumnWidth, 0});
    // Both anchors sit on the bottom left corner, so the offsets are the band's own corners: 550
    // by 346 units for four buttons.
    if (engine::RectTransform* bottom = bottomBand.Get())
        SetRect(*bottom, {0, 0}, {0, 0}, {0, 0}, {kColumnWidth, ButtonBlockHeight()});
    if (engine::RectTransform* viewport = playViewport.Get())
        viewport->Stretch(kColumnWidth + kBoardMargin, kBoardMargin, kBoardMargin, kBoardMargin);
}

int LevelControlsLayout::Rows() const {
    // Rounds up, so an odd last button gets a row: 5 buttons make 3 rows.
    return static_cast<int>((buttons.size() + 1) / 2);
}

float LevelControlsLayout::ButtonBlockHeight() const {
    const auto rows = static_cast<float>(Rows());
    // The max keeps the gap term from going negative when there are no buttons.
    return rows * kButtonHeight + std::max(0.0f, rows - 1) * kButtonGap + 2 * kColumnMargin;
}

engine::Vec2 LevelControlsLayout::ButtonPosition(std::size_t i, bool turned) const {
    const float index = static_cast<float>(i);
    if (!turned) {
        const float step = kButtonWidth + kButtonGap;
        // Centres the row on the band: four buttons with a step of 256 stand at -384, -128, 128
        // and 384.
        const float first = -step * (static_cast<float>(buttons.size()) - 1) / 2;
        return {first + step * index, 0};
    }
    // Two by two, in reading order.
    const float dx = (kButtonWidth + kButtonGap) / 2;
    const float rowStep = kButtonHeight + kButtonGap;
    const float top = rowStep * (static_cast<float>(Rows()) - 1) / 2;
    // The integer division picks the row before the cast: with four buttons, i = 3 gives row 1, at
    // (128, -77).
    return {i % 2 == 1 ? dx : -dx, top - rowStep * static_cast<float>(i / 2)};
}

}  // namespace glissade
