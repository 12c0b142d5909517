#include "theme/InterfaceMarks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "theme/ColorContrast.h"

namespace glissade {

namespace {

bool Counts(const engine::Component& c) {
    return c.Enabled() && !c.IsMarkedForDestruction();
}

engine::Color PixelAt(const engine::Image& picture, int x, int y) {
    x = std::clamp(x, 0, picture.width - 1);
    y = std::clamp(y, 0, picture.height - 1);
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return {picture.rgba[at] / 255.0f, picture.rgba[at + 1] / 255.0f, picture.rgba[at + 2] / 255.0f,
            picture.rgba[at + 3] / 255.0f};
}

engine::Color Times(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// One image as drawn: enough to tell the colour it leaves at a point of the screen.
struct Drawn {
    const engine::Image* picture = nullptr;  // none: a plain fill
    engine::Bounds rect;                     // where the picture lands, screen pixels
    engine::SliceBorder border;              // in screen pixels, for a sliced picture
    engine::SliceBorder slice;               // in picture pixels
    engine::Color tint;
    std::optional<engine::Bounds> clip;

    // The colour it lays on the screen at `p` (alpha: how much of it), clear outside.
    engine::Color At(engine::Vec2 p) const {
        if (!rect.Contains(p) || (clip && !clip->Contains(p)))
            return engine::Color::Clear();
        if (!picture)
            return tint;
        // Picture columns from the left, rows from the top (the rectangle's y runs up).
        auto along = [](float from, float to, float at, float lowBorder, float highBorder,
                        float lowSlice, float highSlice, int size) {
            if (lowBorder > 0 && at < from + lowBorder)
                return (at - from) / lowBorder * lowSlice;
            if (highBorder > 0 && at > to - highBorder)
                return size - (to - at) / highBorder * highSlice;
            if (lowBorder > 0 || highBorder > 0) {
                // The stretched middle of a slice: its own share of the picture.
                const float span = std::max(1.0f, to - from - lowBorder - highBorder);
                return lowSlice + (at - from - lowBorder) / span * (size - lowSlice - highSlice);
            }
            return (at - from) / std::max(1.0f, to - from) * size;
        };
        const float x = along(rect.min.x, rect.max.x, p.x, border.left, border.right, slice.left,
                              slice.right, picture->width);
        const float yUp = along(rect.min.y, rect.max.y, p.y, border.bottom, border.top,
                                slice.bottom, slice.top, picture->height);
        const int column = static_cast<int>(std::floor(x));
        const int row = picture->height - 1 - static_cast<int>(std::floor(yUp));
        return Times(PixelAt(*picture, column, row), tint);
    }
};

// The largest rectangle of the picture's shape that fits, centred (preserveAspect).
engine::Bounds Fitted(const engine::Bounds& rect, const engine::Image& picture) {
    const engine::Vec2 size = rect.Size();
    const float scale = std::min(size.x / static_cast<float>(picture.width),
                                 size.y / static_cast<float>(picture.height));
    const engine::Vec2 fitted{picture.width * scale, picture.height * scale};
    const engine::Vec2 middle = rect.Center();
    return {middle - fitted * 0.5f, middle + fitted * 0.5f};
}

// The colour along a one-colour picture's outline: the opaque pixels that touch a clear
// one (or the edge), straight colours weighted by their alpha. None for a picture without
// an opaque pixel.
std::optional<engine::Color> OutlineColour(const engine::Image& picture) {
    auto alpha = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
            return 0.0f;
        return PixelAt(picture, x, y).a;
    };
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const engine::Color c = PixelAt(picture, x, y);
            if (c.a < 0.5f)
                continue;
            const bool edge = alpha(x - 1, y) < 0.5f || alpha(x + 1, y) < 0.5f ||
                              alpha(x, y - 1) < 0.5f || alpha(x, y + 1) < 0.5f;
            if (!edge)
                continue;
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            weight += c.a;
        }
    }
    if (weight <= 0)
        return std::nullopt;
    return engine::Color{static_cast<float>(r / weight), static_cast<float>(g / weight),
                         static_cast<float>(b / weight), 1};
}

std::string PathOf(const engine::Entity& entity) {
    std::string path = entity.Name();
    for (const engine::Entity* up = entity.Parent(); up; up = up->Parent()) {
        if (!up->Parent())
            break;  // the canvas itself
        path = up->Name() + "/" + path;
    }
    return path;
}

// Under a button that cannot be pressed now (an Undo with nothing to undo): a control
// shown disabled is dimmed on purpose, and the contrast bars leave it out.
bool Inactive(const engine::Entity& entity) {
    for (const engine::Entity* e = &entity; e; e = e->Parent()) {
        if (const auto* button = e->GetComponent<engine::UIButton>();
            button && !button->Interactable())
            return true;
    }
    return false;
}

bool IsFilledBar(const engine::UIImage& image) {
    for (const engine::Entity* e = &image.GetEntity(); e; e = e->Parent()) {
        if (const auto* bar = e->GetComponent<engine::ProgressBar>())
            return bar->FilledBar.Get() == &image;
    }
    return false;
}

}  // namespace

std::vector<InterfaceMark> InterfaceMarks(const engine::Scene& scene,
                                          const engine::UiScreen& screen,
                                          const engine::PictureRegistry& pictures,
                                          const InterfaceMarkOptions& options) {
    std::vector<Drawn> drawn;
    std::map<const engine::Image*, std::optional<engine::Color>> outlines;
    std::vector<InterfaceMark> marks;
    const engine::Color world = contrast::Over(options.world, {0, 0, 0, 1});

    auto groundAt = [&](engine::Vec2 p) {
        engine::Color ground = world;
        for (const Drawn& d : drawn)
            ground = contrast::Over(d.At(p), ground);
        ground.a = 1;
        return ground;
    };
    auto add = [&](InterfaceMark::Kind kind, const engine::Entity& entity, std::string what,
                   engine::Color colour, engine::Vec2 middle) {
        if (Inactive(entity))
            return;
        const engine::Color under = groundAt(middle);
        engine::Color seen = contrast::Over(colour, under);
        seen.a = 1;
        marks.push_back({kind, PathOf(entity), std::move(what), seen, under});
    };

    engine::VisitUi(
        scene, screen, true, [&](const engine::Entity& entity, const engine::UiPlacement& placed) {
            const engine::Bounds rect = placed.ScreenRect();
            if (!(rect.Size().x > 0) || !(rect.Size().y > 0))
                return;
            engine::Vec2 middle = rect.Center();
            if (placed.clip) {
                middle = {std::clamp(middle.x, placed.clip->min.x, placed.clip->max.x),
                          std::clamp(middle.y, placed.clip->min.y, placed.clip->max.y)};
            }
            for (const auto& component : entity.Components()) {
                if (!Counts(*component))
                    continue;
                if (const auto* text = dynamic_cast<const engine::UIText*>(component.get())) {
                    if (!text->text.empty() && text->color.a > 0.01f)
                        add(InterfaceMark::Kind::Text, entity, text->text, text->color, middle);
                    continue;
                }
                const auto* image = dynamic_cast<const engine::UIImage*>(component.get());
                if (!image)
                    continue;
                const engine::Color tint = image->DrawColor();
                if (tint.a <= 0.01f)
                    continue;
                Drawn d;
                d.rect = rect;
                d.tint = tint;
                d.clip = placed.clip;
                if (!image->picture.empty()) {
                    d.picture = pictures.Find(image->picture);
                    if (!d.picture || d.picture->width <= 0 || d.picture->height <= 0)
                        continue;  // nothing is drawn for a missing picture
                    if (image->slice.Any()) {
                        const float unit = image->sliceScale * placed.PixelsPerUnit();
                        d.slice = image->slice;
                        d.border = {image->slice.left * unit, image->slice.bottom * unit,
                                    image->slice.right * unit, image->slice.top * unit};
                        // Shrunk together where the rectangle is smaller than two borders.
                        const float shrinkX = std::min(
                            1.0f, rect.Size().x / std::max(1.0f, d.border.left + d.border.right));
                        const float shrinkY = std::min(
                            1.0f, rect.Size().y / std::max(1.0f, d.border.bottom + d.border.top));
                        d.border = {d.border.left * shrinkX, d.border.bottom * shrinkY,
                                    d.border.right * shrinkX, d.border.top * shrinkY};
                    } else if (image->preserveAspect) {
                        d.rect = Fitted(rect, *d.picture);
                    }
                }
                const bool panel = !d.picture || image->slice.Any();
                if (IsFilledBar(*image)) {
                    add(InterfaceMark::Kind::Bar, entity, image->picture, tint, middle);
                } else if (!panel && !(options.isPicture && options.isPicture(image->picture))) {
                    auto found = outlines.find(d.picture);
                    if (found == outlines.end())
                        found = outlines.emplace(d.picture, OutlineColour(*d.picture)).first;
                    if (found->second) {
                        engine::Color colour = Times(*found->second, tint);
                        colour.a = tint.a;
                        add(InterfaceMark::Kind::Icon, entity, image->picture, colour,
                            d.rect.Center());
                    }
                }
                drawn.push_back(d);
            }
        });
    return marks;
}

}  // namespace glissade
