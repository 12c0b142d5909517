#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/core/Component.h"

namespace engine {

// A state of an animator: a clip played at a speed (game seconds of clip per game second,
// not negative), and the behaviours told of it. A state without a clip animates nothing.
struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    double speed = 1;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
};

enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

// A test of a bool (If, IfNot) or int parameter (against `threshold`).
struct AnimatorCondition {
    std::string parameter{};
    ConditionMode mode = ConditionMode::If;
    int threshold = 0;
};

// From a state (or from any state) to a state, when its trigger is set (empty: no trigger
// needed), every condition holds and, with an exit time, the state has played that many
// lengths of its clip (1: to its end). `duration` > 0 blends the two states' values over
// that many seconds. Firing consumes the trigger.
struct AnimatorTransition {
    std::string from{};
    std::string to{};
    std::string trigger{};
    std::vector<AnimatorCondition> conditions{};
    std::optional<double> exitTime{};
    double duration = 0;
    bool canTransitionToSelf = false;  // an any-state transition into the state playing
};

// A state machine of animation states on an entity, run on its frame tick over game time.
//
// Each frame tick: unless a blend is running, the transitions are tried (any-state ones
// first, then the playing state's, each in the order added); the first that may fire
// changes the state. Otherwise the state's time advances, except in the frame it was
// entered, so that its first drawn frame shows its clip at 0. Then the clip's values are
// set on their targets and the state's behaviours hear OnStateUpdate.
//
// A change of state tells the old state's behaviours OnStateExit, then the new state's
// OnStateEnter, and sets the new clip's values at 0 at once; with a blend, the old state
// goes on playing underneath until the blend ends. Triggers stay set until a transition
// uses one, or ResetTrigger. The first state added is the default, entered at OnStart.
// A disabled animator keeps its state and time and does nothing until enabled again.
class Animator : public ComponentBase<Animator> {
  public:
    static constexpr std::string_view kAnyState = "Any State";

    Animator() = default;
    Animator(const Animator& other);

    // Building the machine. States come before the transitions that name them; a
    // transition's trigger is declared with it if it was not yet. Bad names are logged and
    // the addition left out (AddBehaviour returns nullptr then).
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr,
                            double speed = 1);
    void SetDefaultState(std::string_view name);
    bool AddTransition(AnimatorTransition transition);
    StateBehaviour* AddBehaviour(std::string_view state, std::shared_ptr<StateBehaviour> behaviour);
    template <class B, class... Args>
    B* AddBehaviour(std::string_view state, Args&&... args) {
        return static_cast<B*>(
            AddBehaviour(state, std::make_shared<B>(std::forward<Args>(args)...)));
    }
    void AddTrigger(std::string name);
    void AddBool(std::string name, bool value = false);
    void AddInt(std::string name, int value = 0);

    const AnimatorState* FindState(std::string_view name) const;
    // The trigger parameters in the order they were declared.
    std::vector<std::string> TriggerNames() const;
    // The transitions as added (those left out as bad are not among them).
    std::vector<AnimatorTransition> Transitions() const;

    // Parameters. An unknown name, or a name of the other kind, is logged and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name) const;

    // Enters the state at once, from its start (the playing state too), cutting any blend.
    void Play(std::string_view state);
    // "" until the animator has a state.
    std::string_view CurrentStateName() const;
    // Clip time played in the current state, in lengths of its clip.
    double NormalizedTime() const;
    bool IsInTransition() const { return blend_.has_value(); }

    void OnStart() override;
    void OnFrameTick() override;
    void RemapReferences(ReferenceRemap&) override;

  private:
    enum class ParameterKind { Trigger, Bool, Int };
    struct Parameter {
        std::string name;
        ParameterKind kind;
        int value = 0;
    };
    struct ResolvedTransition {
        AnimatorTransition definition;
        int from = -1;  // -1: any state
        int to = 0;
    };
    struct Blend {
        int from = 0;
        double fromTime = 0;
        double elapsed = 0;
        double duration = 0;
    };
    struct Bound {
        AnimationBinding binding;
        TrackValue value = 0.0f;
    };

    int StateIndex(std::string_view name) const;
    Parameter* FindParameter(std::string_view name, ParameterKind kind, std::string_view use);
    const Parameter* FindParameter(std::string_view name, ParameterKind kind,
                                   std::string_view use) const;
    bool AddParameter(std::string name, ParameterKind kind, int value);
    void EnsureState();
    bool TryTransitions();
    bool CanFire(const ResolvedTransition& transition) const;
    void ChangeState(int to, double blendDuration);
    const std::vector<std::optional<AnimationBinding>>& Bind(int state, bool again);
    std::vector<Bound> SampleState(int state, double time);
    void Sample();
    std::string Describe() const;

    std::deque<AnimatorState> states_;
    std::vector<ResolvedTransition> transitions_;
    std::vector<Parameter> parameters_;
    int defaultState_ = 0;
    int current_ = -1;
    double stateTime_ = 0;
    std::uint64_t enteredFrame_ = 0;
    std::optional<Blend> blend_;
    std::uint64_t generation_ = 0;
    // Per state, its clip's tracks tied to their targets (none where a target is missing).
    std::map<int, std::vector<std::optional<AnimationBinding>>> bindings_;
    std::set<std::string> reported_;
};

}  // namespace engine
