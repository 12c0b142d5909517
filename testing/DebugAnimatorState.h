#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/StateBehaviour.h"

namespace glissade {

// A diagnostic aid for animations: put on the states of a state machine that are under
// suspicion, it writes "OnStateEnter <state> <seconds>" to the log each time one of them
// is entered, the seconds counted from the start of the game. It changes nothing.
class DebugAnimatorState : public engine::StateBehaviourBase<DebugAnimatorState> {
  public:
    // How a state is named in the line: its name and its clip's length.
    static std::string StateText(const engine::AnimatorState& state);

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorState& state) override;
};

}  // namespace glissade
