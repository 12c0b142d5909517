#include "platform/sdl/Resample.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

// The sizes along the lines of one pass.
struct Pass {
    int from;
    int to;
};

// One pass along rows (or columns): `count` lines of `pass.from` samples each become lines
// of `pass.to` samples. Samples are premultiplied RGBA floats; the strides between samples
// of a line and between lines are given for each buffer, in samples of 4 floats.
void Filter(const std::vector<float>& in, std::vector<float>& out, Pass pass, int count,
            int inSample, int inLine, int outSample, int outLine) {
    const float ratio = static_cast<float>(pass.from) / static_cast<float>(pass.to);
    std::vector<std::pair<int, float>> weights;
    for (int i = 0; i < pass.to; ++i) {
        weights.clear();
        float total = 0;
        if (ratio > 1) {
            // Smaller: each pixel is the average of what it covers of the source.
            const float from = static_cast<float>(i) * ratio;
            const float to = from + ratio;
            for (int s = static_cast<int>(std::floor(from));
                 s < static_cast<int>(std::ceil(to)) && s < pass.from; ++s) {
                const float w =
                    std::min(to, static_cast<float>(s + 1)) - std::max(from, static_cast<float>(s));
                if (w > 0) {
                    weights.emplace_back(s, w);
                    total += w;
                }
            }
        } else {
            // Larger (or the same): between the two nearest source pixels.
            const float centre = (static_cast<float>(i) + 0.5f) * ratio - 0.5f;
            const int below = static_cast<int>(std::floor(centre));
            const float t = centre - static_cast<float>(below);
            for (const auto& [s, w] : {std::pair{below, 1 - t}, std::pair{below + 1, t}}) {
                if (w > 0) {
                    weights.emplace_back(std::clamp(s, 0, pass.from - 1), w);
                    total += w;
                }
            }
        }
        for (int line = 0; line < count; ++line) {
            float sum[4] = {0, 0, 0, 0};
            for (const auto& [s, w] : weights) {
                const float* p = &in[(static_cast<std::size_t>(line) * inLine +
                                      static_cast<std::size_t>(s) * inSample) *
                                     4];
                for (int c = 0; c < 4; ++c)
                    sum[c] += p[c] * w;
            }
            float* q = &out[(static_cast<std::size_t>(line) * outLine +
                             static_cast<std::size_t>(i) * outSample) *
                            4];
            for (int c = 0; c < 4; ++c)
                q[c] = sum[c] / total;
        }
    }
}

}  // namespace

engine::Image Resample(const engine::Image& picture, int width, int height) {
    const auto pixels =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != pixels * 4)
        throw std::invalid_argument("cannot resample a broken picture");
    width = std::max(1, width);
    height = std::max(1, height);

    std::vector<float> source(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        const float alpha = picture.rgba[i * 4 + 3] / 255.0f;
        for (int c = 0; c < 3; ++c)
            source[i * 4 + c] = picture.rgba[i * 4 + c] / 255.0f * alpha;
        source[i * 4 + 3] = alpha;
    }
    // Rows first (picture.height lines of width samples), then columns.
    std::vector<float> across(static_cast<std::size_t>(width) * picture.height * 4);
    Filter(source, across, {picture.width, width}, picture.height, 1, picture.width, 1, width);
    std::vector<float> done(static_cast<std::size_t>(width) * height * 4);
    Filter(across, done, {picture.height, height}, width, width, 1, width, 1);

    engine::Image out;
    out.width = width;
    out.height = height;
    out.pixelsPerUnit = picture.pixelsPerUnit * static_cast<float>(width) / picture.width;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        const float alpha = done[i * 4 + 3];
        for (int c = 0; c < 3; ++c) {
            // Straight colour again; a clear pixel keeps white, as the pictures are painted.
            const float value = alpha > 1e-6f ? done[i * 4 + c] / alpha : 1.0f;
            out.rgba[i * 4 + c] =
                static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
        }
        out.rgba[i * 4 + 3] =
            static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    }
    return out;
}

}  // namespace platform
