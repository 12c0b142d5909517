/*
 * Shows a fraction by writing the horizontal scale of the filled image's entity, and reads the
 * current value back from that same scale, so no separate copy is kept. An animation steps the
 * scale once a frame in a coroutine, then runs the caller's completion sequence.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"

namespace engine {

float ProgressBar::Fraction(int numerator, int denominator) {
    // A negative denominator gives 0 too; below, 5 of 4 is clamped to 1.
    if (denominator <= 0)
        return 0;
    return std::clamp(static_cast<float>(numerator) / static_cast<float>(denominator), 0.0f, 1.0f);
}

float ProgressBar::Value() const {
    const UIImage* filled = FilledBar.Get();
    return filled ? filled->GetEntity().LocalScale().x : 0;
}

void ProgressBar::SetValue(float value) {
    if (UIImage* filled = FilledBar.Get())
        filled->GetEntity().SetLocalScale({value, 1, 1});
}

void ProgressBar::ShowValue(int numerator, int denominator) {
    SetValue(Fraction(numerator, denominator));
}

void ProgressBar::AnimateToNewValue(int numerator, int denominator,
                                    AnimateComplete animateComplete) {
    StartSequence(AnimateToNewValueCoroutine(numerator, denominator, std::move(animateComplete)));
}

Sequence ProgressBar::AnimateToNewValueCoroutine(int numerator, int denominator,
                                                 AnimateComplete animateComplete) {
    // Starting from what is shown lets a new animation carry on from a partly filled bar.
    const float start = Value();
    const float end = Fraction(numerator, denominator);
    constexpr int steps = kAnimationFrames - 1;
    for (int i = 0; i <= steps; ++i) {
        // With 16 frames, i runs from 0 to 15: the first frame shows the start value, and the last
        // assigns the end directly, free of rounding.
        SetValue(i == steps ? end : start + (end - start) * static_cast<float>(i) / steps);
        co_await NextFrame();
    }
    if (animateComplete) {
        Sequence then = animateComplete();
        if (then.Valid())
            co_await std::move(then);
        else
            co_await NextFrame();
    }
}

void ProgressBar::RemapReferences(ReferenceRemap& remap) {
    remap(FilledBar);
}

}  // namespace engine
