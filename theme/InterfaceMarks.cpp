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

// The colours a picture meets its ground with: the band along its outline (the opaque
// pixels that touch a clear one or the edge) and the band a few pixels inside it, each the
// straight colours weighted by their alpha. A one-colour icon has one colour in both; a
// seal with a rim of another colour shows its shape by whichever of the two stands out.
// None for a picture without an opaque pixel.
struct Bands {
    engine::Color outline;
    engine::Color inside;
};

std::optional<Bands> PictureBands(const engine::Image& picture) {
    const int w = picture.width;
    const int h = picture.height;
    // Steps from the nearest clear pixel (or the edge), four ways, for every opaque one.
    constexpr int kFar = 1 << 20;
    std::vector<int> steps(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kFar);
    std::vector<std::size_t> queue;
    auto at = [w](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
               static_cast<std::size_t>(x);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (PixelAt(picture, x, y).a < 0.5f) {
                steps[at(x, y)] = 0;
                queue.push_back(at(x, y));
            } else if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                steps[at(x, y)] = 1;
                queue.push_back(at(x, y));
            }
        }
    }
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int x = static_cast<int>(queue[next] % static_cast<std::size_t>(w));
        const int y = static_cast<int>(queue[next] / static_cast<std::size_t>(w));
        const int d = steps[queue[next]] + 1;
        for (const auto& [dx, dy] :
             {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || steps[at(nx, ny)] <= d)
                continue;
            steps[at(nx, ny)] = d;
            queue.push_back(at(nx, ny));
        }
    }
    // The inside band lies a fiftieth of the picture in (some 5 pixels of 256).
    const int inner = std::max(3, std::min(w, h) / 50);
    double sums[2][4] = {};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int d = steps[at(x, y)];
            const int band = d == 1 ? 0 : (d >= inner && d < inner + 3 ? 1 : -1);
            if (band < 0)
                continue;
            const engine::Color c = PixelAt(picture, x, y);
            sums[band][0] += c.r * c.a;
            sums[band][1] += c.g * c.a;
            sums[band][2] += c.b * c.a;
            sums[band][3] += c.a;
        }
    }
    if (sums[0][3] <= 0)
        return std::nullopt;
    auto colour = [&](int band) {
        const double weight = sums[band][3] > 0 ? sums[band][3] : sums[0][3];
        const int from = sums[band][3] > 0 ? band : 0;
        return engine::Color{static_cast<float>(sums[from][0] / weight),
                             static_cast<float>(sums[from][1] / weight),
                             static_cast<float>(sums[from][2] / weight), 1};
    };
    return Bands{colour(0), colour(1)};
}

// The least contrast of two opaque colours over every colour vision.
float WeakestContrast(engine::Color a, engine::Color b) {
    float weakest = 100;
    for (contrast::ColorVision vision : contrast::kColorVisions) {
        weakest =
            std::min(weakest, contrast::ContrastRatio(contrast::SimulateColorVision(a, vision),
                                                      contrast::SimulateColorVision(b, vision)));
    }
    return weakest;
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
    std::map<const engine::Image*, std::optional<Bands>> bands;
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
                    auto found = bands.find(d.picture);
                    if (found == bands.end())
                        found = bands.emplace(d.picture, PictureBands(*d.picture)).first;
                    if (found->second) {
                        // The band that shows the shape best on what lies beneath.
                        const engine::Color under = groundAt(d.rect.Center());
                        auto seen = [&](engine::Color band) {
                            engine::Color c = Times(band, tint);
                            c.a = tint.a;
                            return c;
                        };
                        const engine::Color outline = seen(found->second->outline);
                        const engine::Color inside = seen(found->second->inside);
                        auto ratio = [&](engine::Color c) {
                            return WeakestContrast(contrast::Over(c, under), under);
                        };
                        add(InterfaceMark::Kind::Icon, entity, image->picture,
                            ratio(inside) > ratio(outline) ? inside : outline, d.rect.Center());
                    }
                }
                drawn.push_back(d);
            }
        });
    return marks;
}

}  // namespace glissade
