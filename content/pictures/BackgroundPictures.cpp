#include "content/pictures/BackgroundPictures.h"

#include <cmath>
#include <numbers>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"

namespace glissade {

namespace {

using engine::Color;
using engine::Vec2;
using sdf::SmoothStep;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSide = 4;  // units
// Drawn large and soft, so a coarse picture does: 256 pixels a side. The motifs keep their
// edges soft over many pixels, so that even scaled up without filtering they show no steps.
constexpr float kPixelsPerUnit = 64;

// Each motif gives its strength from 0 to 1 at a point of the unit disc (radius 1).
using Motif = float (*)(Vec2 p, float r);

float Rings(Vec2, float r) {
    const float ring = std::abs(std::fmod(r * 6.0f, 1.0f) - 0.5f);  // 0 on a ring's middle
    return 1 - SmoothStep(0.08f, 0.3f, ring);
}

float Petals(Vec2 p, float r) {
    const float a = std::atan2(p.y, p.x);
    // Eight petals reaching to the rim, around a plain heart.
    const float outline = 0.92f * std::abs(std::cos(a * 4));
    const float petal = 1 - SmoothStep(outline - 0.08f, outline + 0.04f, r);
    const float heart = 1 - SmoothStep(0.12f, 0.2f, r);
    return std::max(petal * SmoothStep(0.16f, 0.3f, r), heart);
}

float Rays(Vec2 p, float r) {
    const float a = std::atan2(p.y, p.x);
    const float ray = 0.5f + 0.5f * std::cos(a * 12);
    return SmoothStep(0.35f, 0.8f, ray) * SmoothStep(0.1f, 0.35f, r);
}

float Dots(Vec2 p, float r) {
    // A halftone: dots on a square grid, largest at the centre.
    const float spacing = 0.16f;
    const Vec2 cell{std::fmod(std::abs(p.x) + spacing / 2, spacing) - spacing / 2,
                    std::fmod(std::abs(p.y) + spacing / 2, spacing) - spacing / 2};
    const float radius = spacing * 0.42f * (1 - 0.7f * r);
    return 1 - SmoothStep(radius * 0.6f, radius + 0.02f, cell.Length());
}

float Waves(Vec2 p, float) {
    const float y = p.y + 0.08f * std::sin(p.x * 2 * kPi * 1.5f);
    const float band = std::abs(std::fmod(y * 5.0f + 100.0f, 1.0f) - 0.5f);
    return 1 - SmoothStep(0.08f, 0.32f, band);
}

float Hexagons(Vec2 p, float) {
    // Outlines of a honeycomb of cells 0.3 across.
    const float size = 0.15f;
    const Vec2 q{p.x / size, p.y / size};
    const float s3 = std::sqrt(3.0f);
    // Axial coordinates, rounded to the nearest cell centre.
    float qx = (2.0f / 3.0f) * q.x;
    float qy = (-1.0f / 3.0f) * q.x + (s3 / 3.0f) * q.y;
    float qz = -qx - qy;
    float rx = std::round(qx), ry = std::round(qy), rz = std::round(qz);
    const float dx = std::abs(rx - qx), dy = std::abs(ry - qy), dz = std::abs(rz - qz);
    if (dx > dy && dx > dz)
        rx = -ry - rz;
    else if (dy > dz)
        ry = -rx - rz;
    const Vec2 centre{1.5f * rx, s3 * (ry + rx / 2)};
    const Vec2 d{std::abs(q.x - centre.x), std::abs(q.y - centre.y)};
    // Distance to the hexagon's edge, in cell sizes (0 at the centre, about 0.87 at an edge).
    const float edge = std::max(d.y, d.x * s3 / 2 + d.y / 2);
    return SmoothStep(0.55f, 0.85f, edge);
}

struct Named {
    const char* name;
    Motif motif;
};

constexpr Named kBackgrounds[] = {
    {"background-rings", Rings}, {"background-petals", Petals}, {"background-rays", Rays},
    {"background-dots", Dots},   {"background-waves", Waves},   {"background-hexagons", Hexagons},
};

std::shared_ptr<const engine::Image> Paint(Motif motif) {
    PictureCanvas canvas(kSide, kSide, kPixelsPerUnit);
    const float radius = canvas.HalfSize().x;
    canvas.Paint([&](Vec2 p) {
        const Vec2 unit{p.x / radius, p.y / radius};
        const float r = unit.Length();
        // Gone well before the edge: turned by any angle, the picture shows no border.
        const float fade = 1 - SmoothStep(0.55f, 0.97f, r);
        return Color{1, 1, 1, std::clamp(motif(unit, r), 0.0f, 1.0f) * fade};
    });
    return canvas.Finish();
}

}  // namespace

std::vector<std::string> BackgroundPictureNames() {
    std::vector<std::string> names;
    for (const Named& n : kBackgrounds)
        names.emplace_back(n.name);
    return names;
}

void AddBackgroundPictures(engine::PictureRegistry& registry) {
    for (const Named& n : kBackgrounds)
        registry.Add(n.name, Paint(n.motif));
}

}  // namespace glissade
