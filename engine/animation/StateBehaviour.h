#pragma once

#include <memory>

namespace engine {

class Animator;
struct AnimatorState;

// Code attached to one state of an animator, told when the state is entered, once per
// frame while it plays, and when it is left. Each animator has its own behaviours (copying
// an animator copies them), so a behaviour may keep state of its own. The callbacks may
// set triggers, play another state, or destroy the entity.
class StateBehaviour {
  public:
    virtual ~StateBehaviour() = default;
    virtual std::shared_ptr<StateBehaviour> Clone() const = 0;

    virtual void OnStateEnter(Animator&, const AnimatorState&) {}
    // After the frame's values are set; `normalizedTime` is the state's time in lengths of
    // its clip (past 1 once a looping clip has gone round).
    virtual void OnStateUpdate(Animator&, const AnimatorState&, double /*normalizedTime*/) {}
    virtual void OnStateExit(Animator&, const AnimatorState&) {}
};

// Derive behaviours from this to get copying for free:
//     class DialogShown : public StateBehaviourBase<DialogShown> { ... };
template <class Derived>
class StateBehaviourBase : public StateBehaviour {
  public:
    std::shared_ptr<StateBehaviour> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
