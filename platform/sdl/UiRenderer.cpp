#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "platform/sdl/SdlError.h"

namespace platform {

namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(engine::Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

bool Counts(const engine::Component& c) {
    return c.Enabled() && !c.IsMarkedForDestruction();
}

// Edges on whole pixels: a panel's rim and a button's side come out sharp, and the slices
// of one picture meet without a seam.
engine::Bounds Snapped(const engine::Bounds& b) {
    return {{std::round(b.min.x), std::round(b.min.y)}, {std::round(b.max.x), std::round(b.max.y)}};
}

// The largest rectangle of the picture's shape that fits, centred.
engine::Bounds Fitted(const engine::Bounds& rect, const engine::Image& image) {
    const engine::Vec2 size = rect.Size();
    const float aspect = static_cast<float>(image.width) / static_cast<float>(image.height);
    engine::Vec2 fitted{size.x, size.x / aspect};
    if (fitted.y > size.y)
        fitted = {size.y * aspect, size.y};
    const engine::Vec2 centre = rect.Center();
    return {centre - fitted * 0.5f, centre + fitted * 0.5f};
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer& renderer, const engine::PictureRegistry& pictures,
                       PictureTextures& textures, TextTextures& texts)
    : renderer_(renderer), pictures_(pictures), textures_(textures), texts_(texts) {}

// The target's clip rectangle as it was, put back however the drawing ends.
class UiRenderer::KeptClip {
  public:
    explicit KeptClip(SDL_Renderer& renderer) : renderer_(renderer) {
        enabled_ = SDL_RenderIsClipEnabled(&renderer_) == SDL_TRUE;
        SDL_RenderGetClipRect(&renderer_, &rect_);
    }
    KeptClip(const KeptClip&) = delete;
    KeptClip& operator=(const KeptClip&) = delete;
    ~KeptClip() { SDL_RenderSetClipRect(&renderer_, enabled_ ? &rect_ : nullptr); }

    // Clips to a rectangle of screen pixels (y up) within the clip there was; none: back
    // to that clip. Says whether anything can be drawn.
    bool Set(const std::optional<engine::Bounds>& clip, float screenHeight) {
        if (!clip) {
            SDL_RenderSetClipRect(&renderer_, enabled_ ? &rect_ : nullptr);
            return true;
        }
        // On whole pixels, as the images' edges are.
        const int left = static_cast<int>(std::lround(clip->min.x));
        const int right = static_cast<int>(std::lround(clip->max.x));
        const int top = static_cast<int>(std::lround(screenHeight - clip->max.y));
        const int bottom = static_cast<int>(std::lround(screenHeight - clip->min.y));
        SDL_Rect r{left, top, right - left, bottom - top};
        if (enabled_) {
            SDL_Rect both;
            if (SDL_IntersectRect(&r, &rect_, &both) != SDL_TRUE)
                return false;
            r = both;
        }
        if (r.w <= 0 || r.h <= 0)
            return false;
        SDL_RenderSetClipRect(&renderer_, &r);
        return true;
    }

  private:
    SDL_Renderer& renderer_;
    bool enabled_ = false;
    SDL_Rect rect_{};
};

namespace {

bool SameClip(const std::optional<engine::Bounds>& a, const std::optional<engine::Bounds>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->min == b->min && a->max == b->max);
}

}  // namespace

void UiRenderer::Draw(const engine::Scene& scene, const engine::UiScreen& screen) {
    if (!(screen.size.x > 0) || !(screen.size.y > 0))
        return;
    screenHeight_ = screen.size.y;
    KeptClip kept(renderer_);
    std::optional<engine::Bounds> clip;
    bool clipShows = true;
    engine::VisitUi(
        scene, screen, true, [&](const engine::Entity& entity, const engine::UiPlacement& placed) {
            if (entity.Components().empty())
                return;
            if (!SameClip(placed.clip, clip)) {
                clip = placed.clip;
                clipShows = kept.Set(clip, screenHeight_);
            }
            if (!clipShows)
                return;
            const engine::Bounds rect = placed.ScreenRect();
            const float pixelsPerUnit = placed.PixelsPerUnit();
            for (const auto& component : entity.Components()) {
                if (!Counts(*component))
                    continue;
                if (auto* image = dynamic_cast<const engine::UIImage*>(component.get()))
                    DrawImage(*image, rect, pixelsPerUnit);
                else if (auto* text = dynamic_cast<const engine::UIText*>(component.get()))
                    DrawText(*text, rect, pixelsPerUnit);
            }
        });
}

void UiRenderer::AddQuad(const engine::Bounds& at, SDL_FPoint uvLow, SDL_FPoint uvHigh,
                         SDL_Color color) {
    if (!(at.max.x > at.min.x) || !(at.max.y > at.min.y))
        return;
    const int first = static_cast<int>(vertices_.size());
    // Screen y is up, the target's rows run down.
    const float top = screenHeight_ - at.max.y;
    const float bottom = screenHeight_ - at.min.y;
    vertices_.push_back({{at.min.x, bottom}, color, {uvLow.x, uvHigh.y}});
    vertices_.push_back({{at.max.x, bottom}, color, {uvHigh.x, uvHigh.y}});
    vertices_.push_back({{at.max.x, top}, color, {uvHigh.x, uvLow.y}});
    vertices_.push_back({{at.min.x, top}, color, {uvLow.x, uvLow.y}});
    for (int i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(first + i);
}

void UiRenderer::Copy(SDL_Texture* texture, const engine::Bounds& at, SDL_Color tint) {
    if (!(at.max.x > at.min.x) || !(at.max.y > at.min.y))
        return;
    // A whole picture goes as one rectangle: two triangles of a translucent quad would
    // blend their shared edge twice in the software renderer, a seam across the screen.
    const SDL_FRect to{at.min.x, screenHeight_ - at.max.y, at.max.x - at.min.x,
                       at.max.y - at.min.y};
    if (!texture) {
        SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(&renderer_, tint.r, tint.g, tint.b, tint.a);
        if (SDL_RenderFillRectF(&renderer_, &to) != 0)
            ThrowSdlError("cannot draw the user interface");
        return;
    }
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (SDL_RenderCopyF(&renderer_, texture, nullptr, &to) != 0)
        ThrowSdlError("cannot draw the user interface");
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void UiRenderer::Submit(SDL_Texture* texture) {
    if (!indices_.empty()) {
        if (SDL_RenderGeometry(&renderer_, texture, vertices_.data(),
                               static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size())) != 0) {
            ThrowSdlError("cannot draw the user interface");
        }
    }
    vertices_.clear();
    indices_.clear();
}

void UiRenderer::DrawImage(const engine::UIImage& image, const engine::Bounds& rect,
                           float pixelsPerUnit) {
    const engine::Color color = image.DrawColor();
    if (color.a <= 0 || !(rect.Size().x > 0) || !(rect.Size().y > 0))
        return;
    const SDL_Color tint = ToSdl(color);
    if (image.picture.empty()) {
        Copy(nullptr, Snapped(rect), tint);
        return;
    }
    const engine::Image* picture = pictures_.Find(image.picture);
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        textures_.Find(image.picture);  // warns once about the missing picture
        return;
    }
    const auto width = static_cast<float>(picture->width);
    const auto height = static_cast<float>(picture->height);

    // Every picture is drawn from a copy resampled to the size it takes on screen, pixel for
    // pixel: smooth edges whatever the scale and however the renderer samples.
    if (!image.slice.Any()) {
        const engine::Bounds at = Snapped(image.preserveAspect ? Fitted(rect, *picture) : rect);
        const int w = static_cast<int>(at.Size().x);
        const int h = static_cast<int>(at.Size().y);
        if (w <= 0 || h <= 0)
            return;
        Copy(textures_.FindResampled(image.picture, w, h), at, tint);
        return;
    }

    // 9-slice: the borders at sliceScale canvas units a picture pixel, shrunk together where
    // the rectangle is smaller than two of them; the picture is resampled so that its
    // corners come out at that size.
    const engine::Bounds at = Snapped(rect);
    const engine::Vec2 size = at.Size();
    const float unitsToPixels = std::max(image.sliceScale, 0.0f) * pixelsPerUnit;
    const engine::SliceBorder& b = image.slice;
    float scaleX = unitsToPixels;
    float scaleY = unitsToPixels;
    if ((b.left + b.right) * scaleX > size.x)
        scaleX = size.x / (b.left + b.right);
    if ((b.bottom + b.top) * scaleY > size.y)
        scaleY = size.y / (b.bottom + b.top);
    const int textureWidth = std::max(1, static_cast<int>(std::lround(width * scaleX)));
    const int textureHeight = std::max(1, static_cast<int>(std::lround(height * scaleY)));
    SDL_Texture* texture = textures_.FindResampled(image.picture, textureWidth, textureHeight);
    if (!texture)
        return;
    // Rounded, two borders can come to a pixel more than the rectangle: the middle would
    // then run backwards and its quads overlap, a line across a see-through button.
    const float left = std::round(b.left * scaleX);
    const float right = std::min(std::round(b.right * scaleX), size.x - left);
    const float bottom = std::round(b.bottom * scaleY);
    const float top = std::min(std::round(b.top * scaleY), size.y - bottom);
    const auto tw = static_cast<float>(textureWidth);
    const auto th = static_cast<float>(textureHeight);
    const float xs[4] = {at.min.x, at.min.x + left, at.max.x - right, at.max.x};
    const float ys[4] = {at.min.y, at.min.y + bottom, at.max.y - top, at.max.y};
    const float us[4] = {0, left / tw, 1 - right / tw, 1};
    // Picture rows run down: the rectangle's bottom is the picture's last row.
    const float vs[4] = {1, 1 - bottom / th, top / th, 0};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            AddQuad({{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}},
                    {us[column], vs[row + 1]}, {us[column + 1], vs[row]}, tint);
        }
    }
    Submit(texture);
}

void UiRenderer::DrawText(const engine::UIText& text, const engine::Bounds& rect,
                          float pixelsPerUnit) {
    if (text.text.empty() || text.color.a <= 0)
        return;
    const engine::UIText::Layout layout = text.LayOut(texts_, rect, pixelsPerUnit);
    const SDL_Color tint = ToSdl(text.color);
    // The outline: the letters drawn in its colour, shifted all round, under the text.
    const int outline =
        text.outline.width > 0 && text.outline.color.a > 0
            ? std::max(1, static_cast<int>(std::lround(text.outline.width * pixelsPerUnit)))
            : 0;
    engine::Color outlineColour = text.outline.color;
    outlineColour.a *= text.color.a;
    const SDL_Color outlineTint = ToSdl(outlineColour);
    for (const engine::UIText::Line& line : layout.lines) {
        const TextTextures::Text rendered =
            texts_.FindLine(line.text, layout.fontPixels, text.bold);
        if (!rendered.texture)
            continue;
        // Texture pixels on screen pixels, one to one.
        const float left = std::round(line.topLeft.x);
        const float top = std::round(line.topLeft.y);
        const auto w = static_cast<float>(rendered.width);
        const auto h = static_cast<float>(rendered.height);
        if (outline > 0) {
            constexpr int kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                           {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
            for (const auto& step : kAround) {
                const float x = left + static_cast<float>(step[0] * outline);
                const float y = top + static_cast<float>(step[1] * outline);
                AddQuad({{x, y - h}, {x + w, y}}, {0, 0}, {1, 1}, outlineTint);
            }
            Submit(rendered.texture);
        }
        AddQuad({{left, top - static_cast<float>(rendered.height)},
                 {left + static_cast<float>(rendered.width), top}},
                {0, 0}, {1, 1}, tint);
        Submit(rendered.texture);
    }
}

}  // namespace platform
