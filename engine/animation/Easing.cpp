/*
 * Turns a fraction of a segment into its eased fraction by a short formula chosen by the ease,
 * keeping no state. The out forms mirror the in forms by measuring from the end.
 */
#include "engine/animation/Easing.h"

#include <algorithm>

namespace engine {

namespace {
// The usual overshoot of about 10 per cent.
constexpr float kBack = 1.70158f;
}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseIn:
            return t * t * t;
        case Ease::EaseOut: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::EaseInOut:
            if (t < 0.5f)
                return 4 * t * t * t;
            else {
                // Second half, mirrored from the end: at t = 0.75, u is 0.5 and the result 1 -
                // 0.125 / 2 = 0.9375.
                const float u = -2 * t + 2;
                return 1 - u * u * u / 2;
            }
        case Ease::BackIn:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::BackOut: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::Step:
            return t < 1 ? 0.0f : 1.0f;
    }
    return t;
}

}  // namespace engine
