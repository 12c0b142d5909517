#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/UIImage.h"

namespace engine {

// A horizontal bar filled to a fraction: the filled part is an image whose horizontal
// scale is the fraction (give its rectangle a pivot on its left edge, so that it grows to
// the right). The value is shown at once or animated over a fixed number of frames.
class ProgressBar : public ComponentBase<ProgressBar> {
  public:
    // Called when an animation has reached its value; the sequence it gives (if any) runs
    // to its end as part of the animation. One that gives none costs a frame.
    using AnimateComplete = std::function<Sequence()>;

    // Frames from the current value to the new one: the last of them shows the new value
    // exactly, whatever the frame rate.
    static constexpr int kAnimationFrames = 16;

    Handle<UIImage> FilledBar;

    void ShowValue(int numerator, int denominator);
    // Starts the animation on the bar and returns at once.
    void AnimateToNewValue(int numerator, int denominator, AnimateComplete animateComplete = {});

    // The fraction shown now (the filled image's horizontal scale); 0 without an image.
    float Value() const;
    // Between 0 and 1; an empty denominator shows an empty bar.
    static float Fraction(int numerator, int denominator);

    void RemapReferences(ReferenceRemap& remap) override;

  private:
    Sequence AnimateToNewValueCoroutine(int numerator, int denominator,
                                        AnimateComplete animateComplete);
    void SetValue(float value);
};

}  // namespace engine
