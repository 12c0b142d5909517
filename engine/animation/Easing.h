#pragma once

namespace engine {

// How a keyframe segment moves from its start value to its end value. In and out are
// cubic; the Back eases overshoot (out: past the end and back, for pop-ins; in: a wind-up
// below the start, for pop-outs); Step holds the start value until the segment ends.
enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, BackIn, BackOut, Step };

// The eased fraction for a fraction t of the segment; t outside 0 to 1 is clamped. Every
// ease gives exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
