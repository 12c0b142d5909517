/*
 * Formats an animator state as one line of text and logs it with the engine's time on entry.
 */
#include "testing/DebugAnimatorState.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace glissade {

std::string DebugAnimatorState::StateText(const engine::AnimatorState& state) {
    // A state without a clip has no duration to ask for and shows 0.
    const double length = state.clip ? state.clip->Duration() : 0;
    return fmt::format("{{state: {}, length: {}, speed: {}}}", state.name, length, state.speed);
}

void DebugAnimatorState::OnStateEnter(engine::Animator& animator,
                                      const engine::AnimatorState& state) {
    engine::log::Info("OnStateEnter {0} {1}", StateText(state), animator.GetEngine().GetTime().now);
}

}  // namespace glissade
