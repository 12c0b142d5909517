/*
 * Turns a label's string into measured lines placed in screen pixels. LayOut settles the font
 * size, has BreakLines split and measure the text at that size, then stacks the lines downwards
 * from a top edge set by the vertical alignment. Neither method stores anything in the label, so
 * each call works from its current fields.
 */
#include "engine/ui/UIText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TextMeasure.h"

namespace engine {

namespace {

// Half a pixel of slack: a width measured to fit exactly must not count as too wide.
constexpr float kSlack = 0.5f;

// Keeps empty parts: "a\n\nb" gives "a", "", "b", and an empty string gives one empty part, so the
// result has at least one element.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

}  // namespace

std::vector<UIText::Line> UIText::BreakLines(TextMeasure& measure, int fontPixels,
                                             float maxWidth) const {
    std::vector<Line> lines;
    auto add = [&](std::string line) {
        const float width = line.empty() ? 0 : measure.LineWidth(line, fontPixels, bold);
        lines.push_back({std::move(line), width, {}});
    };
    for (const std::string& paragraph : Split(text, '\n')) {
        if (!wrap) {
            add(paragraph);
            continue;
        }
        // Greedy: as many words on each line as fit; a word wider than the line stands
        // alone and overflows.
        std::string line;
        for (const std::string& word : Split(paragraph, ' ')) {
            // Leading, trailing and repeated spaces split into empty words; skipping them leaves
            // single spaces between words when wrapping.
            if (word.empty())
                continue;
            if (line.empty()) {
                line = word;
                continue;
            }
            std::string longer = line + ' ' + word;
            if (measure.LineWidth(longer, fontPixels, bold) <= maxWidth + kSlack) {
                line = std::move(longer);
            } else {
                add(std::move(line));
                line = word;
            }
        }
        // Runs even for a paragraph without words, so a blank line still takes up its height.
        add(std::move(line));
    }
    return lines;
}

UIText::Layout UIText::LayOut(TextMeasure& measure, const Bounds& rect, float pixelsPerUnit) const {
    Layout layout;
    // The negated test also turns away a NaN scale; the result then has no lines and `fits` stays
    // true.
    if (text.empty() || !(pixelsPerUnit > 0))
        return layout;
    const Vec2 size = rect.Size();
    auto fitted = [&](int pixels) {
        Layout at;
        at.fontPixels = pixels;
        at.lineHeight = measure.LineHeight(pixels, bold);
        at.lineSpacing = measure.LineSpacing(pixels, bold);
        at.lines = BreakLines(measure, pixels, size.x);
        // Three lines with spacing 20 and height 24 take 2 * 20 + 24 = 64. BreakLines returns at
        // least one line, so the unsigned size() - 1 cannot wrap round.
        const float height =
            static_cast<float>(at.lines.size() - 1) * at.lineSpacing + at.lineHeight;
        at.fits = height <= size.y + kSlack;
        for (const Line& line : at.lines)
            at.fits = at.fits && line.width <= size.x + kSlack;
        return at;
    };
    auto pixelsOf = [&](float units) {
        return std::max(1, static_cast<int>(std::lround(units * pixelsPerUnit)));
    };

    if (autoSize) {
        int low = pixelsOf(std::min(minFontSize, maxFontSize));
        int high = pixelsOf(std::max(minFontSize, maxFontSize));
        // If even the smallest size overflows, the search is skipped and this layout is used with
        // `fits` false.
        layout = fitted(low);
        // The largest size that fits: texts grow wider and taller with their size.
        while (layout.fits && low < high) {
            // Rounds up so that the range always shrinks: with low 10 and high 11 it tries 11,
            // whereas rounding down would try 10 again without end. `layout` always holds the
            // result for `low`.
            const int middle = low + (high - low + 1) / 2;
            Layout candidate = fitted(middle);
            if (candidate.fits) {
                low = middle;
                layout = std::move(candidate);
            } else {
                high = middle - 1;
            }
        }
    } else {
        layout = fitted(pixelsOf(fontSize));
    }

    const float height =
        static_cast<float>(layout.lines.size() - 1) * layout.lineSpacing + layout.lineHeight;
    // y points up, so lines go down by subtracting the spacing.
    float top = rect.max.y;
    if (verticalAlignment == VerticalAlignment::Middle)
        top = rect.Center().y + height / 2;
    else if (verticalAlignment == VerticalAlignment::Bottom)
        top = rect.min.y + height;
    for (Line& line : layout.lines) {
        float left = rect.min.x;
        if (alignment == TextAlignment::Centre)
            left = rect.Center().x - line.width / 2;
        else if (alignment == TextAlignment::Right)
            left = rect.max.x - line.width;
        line.topLeft = {left, top};
        top -= layout.lineSpacing;
    }
    return layout;
}

}  // namespace engine
