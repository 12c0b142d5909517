#pragma once

#include "engine/animation/StateBehaviour.h"

namespace glissade {

// A dialog driven by its animation state machine: behaviours on the machine's states call
// back when the entrance ends (pre-active) and when the dialog is ready (active).
class Dialog {
  public:
    virtual ~Dialog() = default;
    virtual void DialogActive() = 0;
    virtual void DialogPreActive() = 0;
};

// On the state in which the dialog is ready: entering it calls DialogActive.
class DialogActiveBehaviour : public engine::StateBehaviourBase<DialogActiveBehaviour> {
  public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorState& state) override;
};

// On the entrance state: leaving it calls DialogPreActive.
class DialogPreActiveBehaviour : public engine::StateBehaviourBase<DialogPreActiveBehaviour> {
  public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorState& state) override;
};

}  // namespace glissade
