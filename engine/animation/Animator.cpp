/*
 * Runs a state machine over animation clips and writes the sampled values to the entities the
 * tracks name. OnFrameTick starts the default state if none is current, tries the transitions
 * unless a blend is running, moves the clocks on, samples, and then calls the state's behaviours.
 * Every change of state goes through ChangeState, which calls the behaviours on both sides, sets
 * up the blend and ties the tracks to their targets. States are referred to by index, and
 * bindings_ caches the targets under the same index. Behaviours may change the state themselves;
 * generation_ lets the code that called them notice this and stop.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Game time adds up 1/60 s at a time; an exit time of 1 must not wait a frame for rounding.
constexpr double kTimeSlack = 1e-9;
}  // namespace

// The bindings, the reported problems and the generation are not in the list, so the copy starts
// with none of the original's.
Animator::Animator(const Animator& other)
    : ComponentBase<Animator>(other),
      states_(other.states_),
      transitions_(other.transitions_),
      parameters_(other.parameters_),
      defaultState_(other.defaultState_),
      current_(other.current_),
      stateTime_(other.stateTime_),
      enteredFrame_(other.enteredFrame_),
      blend_(other.blend_) {
    for (AnimatorState& state : states_) {
        // The states hold their behaviours by shared pointer; without a clone both animators would
        // run the same objects and share what they keep.
        for (auto& behaviour : state.behaviours)
            behaviour = behaviour->Clone();
    }
    // The copy's targets are found again in its own tree.
}

std::string Animator::Describe() const {
    return "animator on '" + GetEntity().Name() + "'";
}

// A name already in use keeps its index, behaviours and transitions, and only its clip and speed
// are replaced. A negative speed becomes 0, which holds the clip still.
AnimatorState& Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                  double speed) {
    if (int existing = StateIndex(name); existing >= 0) {
        log::Warning("{}: a second state '{}' replaces the first", Describe(), name);
        AnimatorState& state = states_[static_cast<std::size_t>(existing)];
        state.clip = std::move(clip);
        state.speed = std::max(0.0, speed);
        // The cached bindings match the old clip's tracks by position, so they cannot serve the
        // new clip. The next sample of the state ties them again.
        bindings_.erase(existing);
        return state;
    }
    states_.push_back({std::move(name), std::move(clip), std::max(0.0, speed), {}});
    return states_.back();
}

// Read only while no state is current, so a later call does not move an animator that is already
// playing.
void Animator::SetDefaultState(std::string_view name) {
    const int index = StateIndex(name);
    if (index < 0) {
        log::Warning("{}: no state '{}' to start in", Describe(), name);
        return;
    }
    defaultState_ = index;
}

// States, bools and ints must be declared before a transition that names them; a trigger may be
// new. The transition is stored only after the checks, so a refused one is never tried.
bool Animator::AddTransition(AnimatorTransition transition) {
    // A from of -1 stands for any state, and CanFire and TryTransitions test for it as from < 0.
    ResolvedTransition resolved{std::move(transition), -1, 0};
    const AnimatorTransition& t = resolved.definition;
    if (t.from != kAnyState) {
        resolved.from = StateIndex(t.from);
        if (resolved.from < 0) {
            log::Warning("{}: a transition from the unknown state '{}' is left out", Describe(),
                         t.from);
            return false;
        }
    }
    resolved.to = StateIndex(t.to);
    if (resolved.to < 0) {
        log::Warning("{}: a transition to the unknown state '{}' is left out", Describe(), t.to);
        return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        const bool isBool = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
        // If and IfNot read a bool; the other modes compare an int with the threshold.
        const auto kind = isBool ? ParameterKind::Bool : ParameterKind::Int;
        if (!FindParameter(c.parameter, kind, "a transition's condition")) {
            log::Warning("{}: the transition from '{}' to '{}' is left out", Describe(), t.from,
                         t.to);
            return false;
        }
    }
    // An unknown trigger name is declared on the spot, but a name already held by a bool or an int
    // refuses the transition.
    if (!t.trigger.empty() &&
        std::none_of(parameters_.begin(), parameters_.end(),
                     [&](const Parameter& p) { return p.name == t.trigger; })) {
        AddParameter(t.trigger, ParameterKind::Trigger, 0);
    } else if (!t.trigger.empty() &&
               !FindParameter(t.trigger, ParameterKind::Trigger, "a transition's trigger")) {
        return false;
    }
    transitions_.push_back(std::move(resolved));
    return true;
}

// The state shares ownership of the behaviour, and the pointer returned owns nothing. It is null
// when the state is unknown or no behaviour was given.
StateBehaviour* Animator::AddBehaviour(std::string_view state,
                                       std::shared_ptr<StateBehaviour> behaviour) {
    const int index = StateIndex(state);
    if (index < 0 || !behaviour) {
        log::Warning("{}: no state '{}' for a behaviour", Describe(), state);
        return nullptr;
    }
    auto& behaviours = states_[static_cast<std::size_t>(index)].behaviours;
    behaviours.push_back(std::move(behaviour));
    return behaviours.back().get();
}

// All kinds share one set of names, so a bool and a trigger cannot have the same one. Values are
// kept as int, with 0 and 1 for triggers and bools.
bool Animator::AddParameter(std::string name, ParameterKind kind, int value) {
    if (std::any_of(parameters_.begin(), parameters_.end(),
                    [&](const Parameter& p) { return p.name == name; })) {
        log::Warning("{}: the parameter '{}' is declared twice; the first stays", Describe(), name);
        return false;
    }
    parameters_.push_back({std::move(name), kind, value});
    return true;
}

void Animator::AddTrigger(std::string name) {
    AddParameter(std::move(name), ParameterKind::Trigger, 0);
}
void Animator::AddBool(std::string name, bool value) {
    AddParameter(std::move(name), ParameterKind::Bool, value ? 1 : 0);
}
void Animator::AddInt(std::string name, int value) {
    AddParameter(std::move(name), ParameterKind::Int, value);
}

int Animator::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

const AnimatorState* Animator::FindState(std::string_view name) const {
    const int index = StateIndex(name);
    return index < 0 ? nullptr : &states_[static_cast<std::size_t>(index)];
}

std::vector<AnimatorTransition> Animator::Transitions() const {
    std::vector<AnimatorTransition> all;
    for (const ResolvedTransition& t : transitions_)
        all.push_back(t.definition);
    return all;
}

std::vector<std::string> Animator::TriggerNames() const {
    std::vector<std::string> names;
    for (const Parameter& p : parameters_) {
        if (p.kind == ParameterKind::Trigger)
            names.push_back(p.name);
    }
    return names;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name, ParameterKind kind,
                                                   std::string_view use) const {
    // The kind's number is the index here, so the order must follow ParameterKind.
    static constexpr std::string_view kKinds[] = {"trigger", "bool", "int"};
    const std::string_view wanted = kKinds[static_cast<int>(kind)];
    for (const Parameter& p : parameters_) {
        if (p.name != name)
            continue;
        // Names are unique, so the first match settles it: a wrong kind is logged and gives null,
        // without searching further.
        if (p.kind == kind)
            return &p;
        log::Warning("{}: '{}' is a {}, not a {} ({})", Describe(), name,
                     kKinds[static_cast<int>(p.kind)], wanted, use);
        return nullptr;
    }
    log::Warning("{}: no {} '{}' ({})", Describe(), wanted, name, use);
    return nullptr;
}

Animator::Parameter* Animator::FindParameter(std::string_view name, ParameterKind kind,
                                             std::string_view use) {
    // Casting const away is allowed, since this overload runs on an animator that is not const.
    return const_cast<Parameter*>(std::as_const(*this).FindParameter(name, kind, use));
}

// The trigger stays set until a transition that waits for it fires or ResetTrigger clears it, so
// it may be set some frames ahead.
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, ParameterKind::Trigger, "SetTrigger"))
        p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, ParameterKind::Trigger, "ResetTrigger"))
        p->value = 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = FindParameter(name, ParameterKind::Trigger, "IsTriggerSet");
    return p && p->value != 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(name, ParameterKind::Bool, "SetBool"))
        p->value = value ? 1 : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name, ParameterKind::Bool, "GetBool");
    return p && p->value != 0;
}
void Animator::SetInt(std::string_view name, int value) {
    if (Parameter* p = FindParameter(name, ParameterKind::Int, "SetInt"))
        p->value = value;
}
// An unknown name or a parameter of another kind is logged and reads as 0.
int Animator::GetInt(std::string_view name) const {
    const Parameter* p = FindParameter(name, ParameterKind::Int, "GetInt");
    return p ? p->value : 0;
}

// Switches at once, with no blend and no conditions tested. Playing the current state starts it
// again from 0, with its exit and enter callbacks.
void Animator::Play(std::string_view state) {
    const int index = StateIndex(state);
    if (index < 0) {
        log::Warning("{}: no state '{}' to play", Describe(), state);
        return;
    }
    ChangeState(index, 0);
}

std::string_view Animator::CurrentStateName() const {
    return current_ < 0 ? std::string_view() : states_[static_cast<std::size_t>(current_)].name;
}

// Neither wrapped nor held at 1: 3 seconds into a clip of 2 seconds gives 1.5, so an exit time
// above 1 can wait for later rounds of a loop. A state without a clip gives 1, and an exit time up
// to 1 passes at once.
double Animator::NormalizedTime() const {
    if (current_ < 0)
        return 0;
    const auto& clip = states_[static_cast<std::size_t>(current_)].clip;
    if (!clip || clip->Duration() <= 0)
        return 1;  // nothing to wait for
    return stateTime_ / clip->Duration();
}

// Called from the tick as well as from OnStart, so an animator that gets its states after starting
// still begins.
void Animator::EnsureState() {
    if (current_ < 0 && !states_.empty())
        ChangeState(defaultState_, 0);
}

void Animator::OnStart() {
    EnsureState();
}

void Animator::RemapReferences(ReferenceRemap&) {
    // Emptying the cache is enough, as the next sample looks the targets up again from this
    // animator's own entity.
    bindings_.clear();
}

// Only tests, and changes nothing: the trigger, every condition and the exit time must all agree.
// TryTransitions clears the trigger once the transition is taken.
bool Animator::CanFire(const ResolvedTransition& transition) const {
    const AnimatorTransition& t = transition.definition;
    // Without this, a transition from any state would restart its own target each time its
    // conditions held.
    if (transition.from < 0 && transition.to == current_ && !t.canTransitionToSelf)
        return false;
    if (!t.trigger.empty()) {
        auto p = std::find_if(parameters_.begin(), parameters_.end(),
                              [&](const Parameter& q) { return q.name == t.trigger; });
        if (p == parameters_.end() || p->value == 0)
            return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        auto p = std::find_if(parameters_.begin(), parameters_.end(),
                              [&](const Parameter& q) { return q.name == c.parameter; });
        if (p == parameters_.end())
            return false;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If:
                holds = p->value != 0;
                break;
            case ConditionMode::IfNot:
                holds = p->value == 0;
                break;
            case ConditionMode::Equals:
                holds = p->value == c.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = p->value != c.threshold;
                break;
            case ConditionMode::Greater:
                holds = p->value > c.threshold;
                break;
            case ConditionMode::Less:
                holds = p->value < c.threshold;
                break;
        }
        if (!holds)
            return false;
    }
    // Without an exit time there is no wait. With one of 1, a clip of 0.5 s should be done after
    // 30 steps of 1/60 s, but the sum may fall just short of 0.5; the slack lets it pass in that
    // frame.
    return !t.exitTime || NormalizedTime() + kTimeSlack >= *t.exitTime;
}

// Transitions from any state come first, then those of the current state, each group in the order
// they were added. The first that can fire wins, and at most one is taken per call.
bool Animator::TryTransitions() {
    for (const bool anyState : {true, false}) {
        for (const ResolvedTransition& transition : transitions_) {
            if ((transition.from < 0) != anyState || (!anyState && transition.from != current_))
                continue;
            if (!CanFire(transition))
                continue;
            if (const std::string& trigger = transition.definition.trigger; !trigger.empty()) {
                // Cleared before the change of state, so a callback that sets the trigger again
                // during the change is not undone. Other triggers stay as they are.
                for (Parameter& p : parameters_) {
                    if (p.name == trigger)
                        p.value = 0;
                }
            }
            ChangeState(transition.to, transition.definition.duration);
            return true;
        }
    }
    return false;
}

void Animator::ChangeState(int to, double blendDuration) {
    // Each change takes a new number. If a behaviour called below starts another change, the
    // numbers differ and this one gives up, leaving the newer state in place.
    const std::uint64_t generation = ++generation_;
    const int from = current_;
    // Copies: a callback may add states or behaviours, or play another state.
    if (from >= 0) {
        const AnimatorState& old = states_[static_cast<std::size_t>(from)];
        const auto behaviours = old.behaviours;
        for (const auto& behaviour : behaviours) {
            // current_ still names the old state here, so a behaviour that asks sees the state
            // being left.
            behaviour->OnStateExit(*this, old);
            if (generation_ != generation)
                return;
        }
    }
    if (blendDuration > 0 && from >= 0) {
        // The old state plays on from its present time. A blend already under way is replaced, so
        // at most two states are mixed.
        blend_ = Blend{from, stateTime_, 0, blendDuration};
    } else {
        blend_.reset();
    }
    current_ = to;
    stateTime_ = 0;
    // Lets OnFrameTick hold the clock at 0 for the rest of this frame, so the clip starts at its
    // beginning.
    enteredFrame_ = GetEngine().GetTime().frame;
    // Ties the tracks anew on every entry, because the entities may have changed since the state
    // last played.
    Bind(to, true);
    const AnimatorState& entered = states_[static_cast<std::size_t>(to)];
    const auto behaviours = entered.behaviours;
    for (const auto& behaviour : behaviours) {
        behaviour->OnStateEnter(*this, entered);
        if (generation_ != generation)
            return;
    }
    // Needed here because OnFrameTick returns right after a transition and would not sample the
    // new state in this frame.
    Sample();
}

// Gives one entry per track, in the clip's order. The cached list is used unless `again` asks for
// a fresh search.
const std::vector<std::optional<AnimationBinding>>& Animator::Bind(int state, bool again) {
    auto found = bindings_.find(state);
    if (found != bindings_.end() && !again)
        return found->second;
    std::vector<std::optional<AnimationBinding>> bound;
    if (const auto& clip = states_[static_cast<std::size_t>(state)].clip) {
        for (const AnimationTrack& track : clip->Tracks()) {
            AnimationBinding binding;
            if (auto problem = AnimationBinding::Bind(GetEntity(), track, binding)) {
                // Once per animator and problem: a looping state would say it every time.
                const std::string message = "clip '" + clip->Name() + "': " + *problem;
                if (reported_.insert(message).second) {
                    log::Warning("{}, {} track: {}; the track does nothing", Describe(),
                                 PropertyName(track.property), message);
                }
                // An empty entry holds the place of the failed track; leaving it out would pair
                // the later tracks with the wrong targets.
                bound.emplace_back();
            } else {
                bound.emplace_back(binding);
            }
        }
    }
    return bindings_[state] = std::move(bound);
}

std::vector<Animator::Bound> Animator::SampleState(int state, double time) {
    std::vector<Bound> values;
    const auto& clip = states_[static_cast<std::size_t>(state)].clip;
    if (!clip)
        return values;
    const auto& bindings = Bind(state, false);
    // The state's clock runs on past the clip's end; this wraps it for a loop or holds it at the
    // end.
    const double local = clip->LocalTime(time);
    const auto& tracks = clip->Tracks();
    for (std::size_t i = 0; i < tracks.size() && i < bindings.size(); ++i) {
        if (bindings[i])
            values.push_back({*bindings[i], tracks[i].Sample(local)});
    }
    return values;
}

// Gathers and mixes the values before applying them, so a target that both states move is written
// once with the result. A target only the new state moves gets its full value from the start of
// the blend.
void Animator::Sample() {
    if (current_ < 0)
        return;
    std::vector<Bound> values = SampleState(current_, stateTime_);
    if (blend_) {
        // The new state's share: 0.1 s into a blend of 0.4 s is 0.25, so an alpha going from 1 to
        // 0 stands at 0.75.
        const float weight =
            static_cast<float>(std::clamp(blend_->elapsed / blend_->duration, 0.0, 1.0));
        std::vector<Bound> outgoing = SampleState(blend_->from, blend_->fromTime);
        for (Bound& old : outgoing) {
            auto match = std::find_if(values.begin(), values.end(), [&](const Bound& b) {
                return b.binding.SameTarget(old.binding);
            });
            if (match != values.end()) {
                match->value = Lerp(old.value, match->value, weight);
            } else {
                values.push_back(old);  // only the old state moves it: it plays on
            }
        }
    }
    for (const Bound& b : values)
        b.binding.Apply(b.value);
}

void Animator::OnFrameTick() {
    EnsureState();
    if (current_ < 0)
        return;
    // No transition is tried during a blend. A trigger set meanwhile stays set and is tested when
    // the blend is over.
    if (!blend_ && TryTransitions())
        return;
    const Time& time = GetEngine().GetTime();
    // A state entered earlier in this frame, for example through Play, does not move on until the
    // next one.
    if (enteredFrame_ != time.frame) {
        stateTime_ += time.deltaTime * states_[static_cast<std::size_t>(current_)].speed;
        if (blend_) {
            // The old state keeps its own speed while it fades, but the blend itself runs in plain
            // frame time.
            blend_->fromTime +=
                time.deltaTime * states_[static_cast<std::size_t>(blend_->from)].speed;
            blend_->elapsed += time.deltaTime;
            // Once the blend ends, the old state is no longer sampled, and targets that only it
            // moved keep the last value written.
            if (blend_->elapsed + kTimeSlack >= blend_->duration)
                blend_.reset();
        }
    }
    Sample();
    const std::uint64_t generation = generation_;
    const AnimatorState& state = states_[static_cast<std::size_t>(current_)];
    const auto behaviours = state.behaviours;
    // Read once, so each behaviour gets the same time even if an earlier one changes something.
    const double normalized = NormalizedTime();
    for (const auto& behaviour : behaviours) {
        behaviour->OnStateUpdate(*this, state, normalized);
        // A behaviour has changed the state, so the remaining ones belong to a state that was left
        // or begun anew.
        if (generation_ != generation)
            return;
    }
}

}  // namespace engine
