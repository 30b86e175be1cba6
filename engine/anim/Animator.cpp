/*
 * Plays a controller's states on the animator's own object and those below it. Rebind flattens the
 * controller into arrays linked by index, with pointers to its state names and curves, so those
 * must stay in place while bound. Evaluate then advances time, follows transitions, samples the
 * current state and, in a crossfade, the next one, and writes the mixed values. Transform axes are
 * gathered into poses and written a part at a time; other properties are set one by one.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// State names are returned by reference, so the empty answer needs an object that outlives the
// call.
const std::string NO_STATE;

// All parameter types share one double, which holds every 32-bit integer exactly. A trigger has no
// default and starts unset.
double DefaultValue(const AnimatorParameter& p) {
    switch (p.type) {
        case AnimatorParameterType::Float:
            return p.defaultFloat;
        case AnimatorParameterType::Int:
            return p.defaultInt;
        case AnimatorParameterType::Bool:
            return p.defaultBool ? 1 : 0;
        case AnimatorParameterType::Trigger:
            break;
    }
    return 0;
}

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : int(it - names.begin());
}

float& Axis(Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The part's values as the transform holds them (Euler angles read back from its rotation).
Vector3 ReadPart(const Transform& t, TransformPart part) {
    return part == TransformPart::Position   ? t.localPosition()
           : part == TransformPart::Rotation ? t.localEulerAngles()
                                             : t.localScale();
}

void WritePart(Transform& t, TransformPart part, Vector3 v) {
    if (part == TransformPart::Position)
        t.SetLocalPosition(v);
    else if (part == TransformPart::Rotation)
        t.SetLocalEulerAngles(v);
    else
        t.SetLocalScale(v);
}

// Whether the part still holds what the animator last wrote there.
bool StillWritten(const Transform& t, TransformPart part, Vector3 written, Quaternion rotation) {
    // Rotation is compared as a quaternion, since Euler angles read back can differ from those
    // written.
    return part == TransformPart::Position   ? t.localPosition() == written
           : part == TransformPart::Rotation ? t.localRotation() == rotation
                                             : t.localScale() == written;
}
}  // namespace

// ---- parameters ------------------------------------------------------------------------------

Animator::Parameter* Animator::Find(int32_t id, AnimatorParameterType type) {
    // Binding resets parameters to their defaults, so it has to come before a value is stored.
    EnsureBound();
    for (Parameter& p : parameters_)
        if (p.hash == id && p.type == type)
            return &p;
    // Warns once per id until the next Rebind. A parameter that exists with another type ends up
    // here too.
    if (std::find(warned_.begin(), warned_.end(), id) == warned_.end()) {
        warned_.push_back(id);
        Warn("no " + std::string(EnumNames<AnimatorParameterType>::names[size_t(type)]) +
             " parameter with hash " + std::to_string(id));
    }
    return nullptr;
}

void Animator::SetFloat(int32_t id, float value) {
    if (Parameter* p = Find(id, AnimatorParameterType::Float))
        p->number = value;
}
float Animator::GetFloat(int32_t id) {
    Parameter* p = Find(id, AnimatorParameterType::Float);
    return p ? float(p->number) : 0;
}
void Animator::SetInteger(int32_t id, int32_t value) {
    if (Parameter* p = Find(id, AnimatorParameterType::Int))
        p->number = value;
}
int32_t Animator::GetInteger(int32_t id) {
    Parameter* p = Find(id, AnimatorParameterType::Int);
    return p ? int32_t(p->number) : 0;
}
void Animator::SetBool(int32_t id, bool value) {
    if (Parameter* p = Find(id, AnimatorParameterType::Bool))
        p->number = value ? 1 : 0;
}
bool Animator::GetBool(int32_t id) {
    Parameter* p = Find(id, AnimatorParameterType::Bool);
    return p && p->number != 0;
}
// Stays set until a transition with a condition on it starts, or until ResetTrigger.
void Animator::SetTrigger(int32_t id) {
    if (Parameter* p = Find(id, AnimatorParameterType::Trigger))
        p->number = 1;
}
void Animator::ResetTrigger(int32_t id) {
    if (Parameter* p = Find(id, AnimatorParameterType::Trigger))
        p->number = 0;
}

// ---- state queries ---------------------------------------------------------------------------

const std::string& Animator::currentStateName() {
    EnsureBound();
    return current_ < 0 ? NO_STATE : *states_[size_t(current_)].name;
}
float Animator::currentStateTime() {
    EnsureBound();
    return currentTime_;
}
bool Animator::IsInTransition() {
    EnsureBound();
    return next_ >= 0;
}
const std::string& Animator::nextStateName() {
    EnsureBound();
    return next_ < 0 ? NO_STATE : *states_[size_t(next_)].name;
}

// ---- binding ---------------------------------------------------------------------------------

void Animator::Warn(const std::string& text) {
    Log::Warning("Animator on '" + gameObject().path() + "': " + text);
}

// Starts over completely: parameters return to their defaults and playback to the default state.
// Without a controller the arrays stay empty and current_ stays -1, which makes Evaluate return at
// once.
void Animator::Rebind() {
    bound_ = controller;
    parameters_.clear();
    targets_.clear();
    poses_.clear();
    curves_.clear();
    conditions_.clear();
    transitions_.clear();
    states_.clear();
    warned_.clear();
    current_ = next_ = -1;
    poseSettled_ = false;
    currentTime_ = nextTime_ = blendElapsed_ = blendDuration_ = 0;
    firstAny_ = anyCount_ = 0;
    if (!bound_)
        return;

    // Kept in the controller's order, because conditions refer to parameters by that index.
    for (const AnimatorParameter& p : bound_->parameters)
        parameters_.push_back({StringToHash(p.name), p.type, DefaultValue(p)});
    // Collected before any state is bound, so a transition can lead to a state later in the list.
    std::vector<std::string> names;
    for (const AnimatorState& s : bound_->states)
        names.push_back(s.name);
    for (const AnimatorState& s : bound_->states)
        BindState(s, names);
    // The any-state transitions form one run behind those of the states.
    firstAny_ = uint32_t(transitions_.size());
    anyCount_ = BindTransitions(bound_->anyStateTransitions, names);

    if (!states_.empty()) {
        current_ = bound_->defaultState.empty() ? 0 : IndexOf(names, bound_->defaultState);
        if (current_ < 0) {
            Warn("no default state '" + bound_->defaultState + "'; starting in the first state");
            current_ = 0;
        }
    }
    // One slot per target, sized here so that sampling can write by index without allocating each
    // frame.
    from_.assign(targets_.size(), 0);
    to_.assign(targets_.size(), 0);
}

// Curves and transitions are stored as a start and a count, so a state's entries must be appended
// without others in between. If the first state binds 3 curves, the second starts at curve 3.
// Ignored curves are not counted, but the length still comes from the whole clip.
void Animator::BindState(const AnimatorState& s, const std::vector<std::string>& names) {
    State state{&s.name, s.clip.Length(), s.clip.loop, s.speed, uint32_t(curves_.size()), 0, 0, 0};
    for (const AnimationCurveBinding& b : s.clip.curves) {
        if (!b.curve.IsOrdered()) {
            Warn("curve '" + b.path + "' " + b.property + " of state '" + s.name +
                 "' has keys out of time order; ignored");
            continue;
        }
        int target = TargetFor(b);
        if (target >= 0)
            curves_.push_back({&b.curve, uint32_t(target)});
    }
    state.curveCount = uint32_t(curves_.size()) - state.firstCurve;
    state.firstTransition = uint32_t(transitions_.size());
    state.transitionCount = BindTransitions(s.transitions, names);
    states_.push_back(state);
}

uint32_t Animator::BindTransitions(const std::vector<AnimatorTransition>& list,
                                   const std::vector<std::string>& names) {
    for (const AnimatorTransition& t : list) {
        Transition bound{IndexOf(names, t.destination),
                         uint32_t(conditions_.size()),
                         uint32_t(t.conditions.size()),
                         t.duration,
                         t.hasExitTime,
                         t.exitTime};
        // An unknown destination or parameter is stored as -1 instead of being dropped, so the
        // runs match their counts; Holds refuses such a transition.
        if (bound.destination < 0)
            Warn("transition to unknown state '" + t.destination + "'");
        for (const AnimatorCondition& c : t.conditions) {
            int parameter = -1;
            for (size_t i = 0; i < bound_->parameters.size() && parameter < 0; ++i)
                if (bound_->parameters[i].name == c.parameter)
                    parameter = int(i);
            if (parameter < 0)
                Warn("condition on unknown parameter '" + c.parameter + "'");
            conditions_.push_back({c.mode, parameter, c.threshold});
        }
        transitions_.push_back(bound);
    }
    return uint32_t(list.size());
}

// Curves of different states on the same property share one target, so a crossfade mixes them in
// the same slot. The rest value is taken at binding and stands in for states that have no curve on
// that property.
int Animator::TargetFor(const AnimationCurveBinding& b) {
    const AnimatedProperty* property = AnimatedProperties::Find(b.property);
    if (!property) {
        Warn("unknown property '" + b.property + "'");
        return -1;
    }
    Transform* t = transform().Find(b.path);
    Object* target = t ? property->target(t->gameObject()) : nullptr;
    if (!target) {
        Warn("no '" + b.property + "' on '" + b.path + "'");
        return -1;
    }
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].object == target->handle() && targets_[i].property == property)
            return int(i);
    int pose = property->part == TransformPart::None ? -1 : PoseFor(*t, property->part);
    float rest =
        pose < 0 ? property->get(*target) : Axis(poses_[size_t(pose)].written, property->axis);
    if (pose >= 0)
        poses_[size_t(pose)].driven[property->axis] = true;
    targets_.push_back({target->handle(), property, rest, pose});
    return int(targets_.size()) - 1;
}

// One pose per object and transform part, shared by its axes. It starts from the present values,
// so axes without a curve carry those along.
int Animator::PoseFor(const Transform& t, TransformPart part) {
    Handle object = t.gameObject().handle();
    for (size_t i = 0; i < poses_.size(); ++i)
        if (poses_[i].object == object && poses_[i].part == part)
            return int(i);
    Vector3 now = ReadPart(t, part);
    poses_.push_back({object, part, {false, false, false}, now, now, t.localRotation()});
    return int(poses_.size()) - 1;
}

// ---- playing ---------------------------------------------------------------------------------

void Animator::OnEnable() {
    // Others may have written the pose meanwhile.
    poseSettled_ = false;
    World::Current().Service<AnimatorSystem>().Add(*this);
}
void Animator::OnDisable() {
    World::Current().Service<AnimatorSystem>().Remove(*this);
}

// Time moves first, then a finished crossfade ends, then transitions are tried, then the pose is
// written. A crossfade that ends in this call can thus be followed by another at once, but while
// one is running no transition is tried.
void Animator::Evaluate(float deltaTime) {
    EnsureBound();
    if (current_ < 0)
        return;
    float dt = deltaTime * speed;
    currentTime_ += dt * states_[size_t(current_)].speed;
    if (next_ >= 0) {
        nextTime_ += dt * states_[size_t(next_)].speed;
        // Follows the animator's speed but not the states' own: at speed 2 a crossfade of 0.5
        // takes 0.25 seconds.
        blendElapsed_ += dt;
        if (blendElapsed_ >= blendDuration_)
            FinishTransition();
    }
    // Any-state transitions come first; the state's own are tried only if none of those started.
    if (next_ < 0 && !TryTransitions(firstAny_, anyCount_, true)) {
        const State& s = states_[size_t(current_)];
        TryTransitions(s.firstTransition, s.transitionCount, false);
    }
    // A settled pose was written when it settled; until it moves again there is nothing to write.
    bool settled = next_ < 0 && Still(states_[size_t(current_)], currentTime_);
    if (!(settled && poseSettled_))
        WritePose();
    poseSettled_ = settled;
}

// Still means that more time cannot change the sample: no curves, no length, or a clip without
// loop that has reached its end.
bool Animator::Still(const State& s, float time) {
    return s.curveCount == 0 || s.length <= 0 || (!s.loop && time >= s.length);
}

bool Animator::Holds(const Transition& t) const {
    if (t.destination < 0)
        return false;
    if (t.hasExitTime) {
        const State& s = states_[size_t(current_)];
        // Counted in clip lengths and not wrapped: 3 seconds into a 2 second loop is 1.5, so an
        // exit time of 0.9 stays passed in later rounds. A clip without length counts as played.
        float played = s.length > 0 ? currentTime_ / s.length : 1;
        if (played < t.exitTime)
            return false;
    }
    // All conditions must hold, so an empty list passes.
    for (uint32_t i = 0; i < t.conditionCount; ++i) {
        const Condition& c = conditions_[t.firstCondition + i];
        if (c.parameter < 0)
            return false;
        double v = parameters_[size_t(c.parameter)].number;
        bool ok = c.mode == ConditionMode::If        ? v != 0
                  : c.mode == ConditionMode::IfNot   ? v == 0
                  : c.mode == ConditionMode::Greater ? v > c.threshold
                  : c.mode == ConditionMode::Less    ? v < c.threshold
                  : c.mode == ConditionMode::Equals  ? v == c.threshold
                                                     : v != c.threshold;
        if (!ok)
            return false;
    }
    return true;
}

// The first transition in list order that holds wins, and at most one starts per call.
bool Animator::TryTransitions(uint32_t first, uint32_t count, bool fromAnyState) {
    for (uint32_t i = first; i < first + count; ++i) {
        const Transition& t = transitions_[i];
        // A held condition must not restart the state it already led to.
        if (fromAnyState && t.destination == current_)
            continue;
        if (!Holds(t))
            continue;
        StartTransition(t);
        return true;
    }
    return false;
}

// Triggers are used up only here, by the transition taken; one that was checked but refused leaves
// them set. The parameter indices are valid because Holds has already turned down -1.
void Animator::StartTransition(const Transition& t) {
    for (uint32_t i = 0; i < t.conditionCount; ++i) {
        const Condition& c = conditions_[t.firstCondition + i];
        Parameter& p = parameters_[size_t(c.parameter)];
        if (p.type == AnimatorParameterType::Trigger)
            p.number = 0;
    }
    next_ = t.destination;
    nextTime_ = 0;
    blendElapsed_ = 0;
    blendDuration_ = t.duration;
    // Ends at once, which also keeps WritePose from dividing by a zero duration.
    if (blendDuration_ <= 0)
        FinishTransition();
}

// The new state keeps the time it gained during the crossfade, so its clip does not jump. Clearing
// poseSettled_ forces a write even if that state is already still.
void Animator::FinishTransition() {
    poseSettled_ = false;
    current_ = next_;
    currentTime_ = nextTime_;
    next_ = -1;
}

// Fills only the slots this state has curves for, so the caller must put the rest values in first.
// At time 5 a clip of length 2 is sampled at 1 if it loops and at 2 if not.
void Animator::Sample(int state, float time, std::vector<float>& out) const {
    const State& s = states_[size_t(state)];
    float t = s.length <= 0 ? 0 : s.loop ? Mathf::Repeat(time, s.length) : std::min(time, s.length);
    for (uint32_t i = s.firstCurve; i < s.firstCurve + s.curveCount; ++i) {
        const Curve& c = curves_[i];
        bool step = targets_[c.target].property->blend == PropertyBlend::Step;
        out[c.target] = step ? c.curve->EvaluateStep(t) : c.curve->Evaluate(t);
    }
}

void Animator::WritePose() {
    for (size_t i = 0; i < targets_.size(); ++i)
        from_[i] = targets_[i].rest;
    Sample(current_, currentTime_, from_);
    float w = 0;
    if (next_ >= 0) {
        for (size_t i = 0; i < targets_.size(); ++i)
            to_[i] = targets_[i].rest;
        Sample(next_, nextTime_, to_);
        w = blendElapsed_ / blendDuration_;
    }
    for (size_t i = 0; i < targets_.size(); ++i) {
        const Target& target = targets_[i];
        float value = next_ >= 0 ? target.property->Mix(from_[i], to_[i], w) : from_[i];
        if (target.pose >= 0) {
            // Held back until all axes are known, so a rotation is set once from its three angles.
            Axis(poses_[size_t(target.pose)].next, target.property->axis) = value;
            continue;
        }
        // Looked up by handle each time, as the object may be gone since binding.
        Object* o = ObjectTable::Get(target.object);
        // Writing only changes keeps still objects' cached matrices valid.
        if (o && !target.property->Shows(target.property->get(*o), value))
            target.property->set(*o, value);
    }
    for (TransformPose& pose : poses_)
        WriteTransformPose(pose);
}

void Animator::WriteTransformPose(TransformPose& pose) {
    auto* go = static_cast<GameObject*>(ObjectTable::Get(pose.object));
    if (!go)
        return;
    Transform& t = go->transform();
    bool untouched = StillWritten(t, pose.part, pose.written, pose.rotation);
    // Neither side has changed anything, so the transform is left alone.
    if (untouched && pose.next == pose.written)
        return;
    if (!untouched) {
        // Written by someone else: their values stand on the axes no curve drives.
        Vector3 now = ReadPart(t, pose.part);
        // If a curve drives only y and other code moves the object to (5, 3, 0), x = 5 and z = 0
        // are kept and y comes from the curve.
        for (int axis = 0; axis < 3; ++axis)
            if (!pose.driven[axis])
                Axis(pose.next, axis) = Axis(now, axis);
    }
    WritePart(t, pose.part, pose.next);
    pose.written = pose.next;
    // Read back after the write, so the next comparison is against exactly what the transform
    // stores.
    pose.rotation = t.localRotation();
}

}  // namespace engine
