#pragma once
// Runs an AnimatorController on its object: parameters addressed by hashed names, one state playing
// (two while crossfading), and the states' clips written to the objects below. Evaluated once a
// frame by AnimatorSystem, after Update and the tweens, before LateUpdate, in game time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Animator : public Component {
public:
    // Shared by every copy of the object; call Rebind after editing it in place.
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    // 32-bit FNV-1a of the name: the same number in every run and on every platform.
    static constexpr int32_t StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name)
            h = (h ^ uint8_t(c)) * 16777619u;
        return int32_t(h);
    }

    // A missing parameter, or one of another type, is reported once and changes nothing.
    void SetFloat(int32_t id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int32_t id);
    float GetFloat(std::string_view name) { return GetFloat(StringToHash(name)); }
    void SetInteger(int32_t id, int32_t value);
    void SetInteger(std::string_view name, int32_t value) { SetInteger(StringToHash(name), value); }
    int32_t GetInteger(int32_t id);
    int32_t GetInteger(std::string_view name) { return GetInteger(StringToHash(name)); }
    void SetBool(int32_t id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int32_t id);
    bool GetBool(std::string_view name) { return GetBool(StringToHash(name)); }
    // A trigger stays set until a transition that tests it fires (which resets it) or ResetTrigger.
    void SetTrigger(int32_t id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

    // The playing state (during a crossfade, the one being left); empty without states.
    const std::string& currentStateName();
    // Seconds the current state has played, scaled by the speeds.
    float currentStateTime();
    bool IsInTransition();
    // The state being faded in; empty when no crossfade runs.
    const std::string& nextStateName();

    // Advances `deltaTime` seconds, takes due transitions and writes the pose.
    void Evaluate(float deltaTime);
    // Builds the bindings anew: parameters back to their defaults, the default state from its
    // start, and each driven property's rest value read again.
    void Rebind();

    template <class V>
    void Fields(V& v) {
        v("controller", controller);
        v("speed", speed);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    struct Parameter {
        int32_t hash;
        AnimatorParameterType type;
        double number;  // the float or int value (both exact), or 1 / 0 for a bool or trigger
    };
    // One driven property. Every state writes it: states without a curve for it write its rest
    // value, the value it had when the animator was bound.
    struct Target {
        Handle object;
        const AnimatedProperty* property;
        float rest;
        int pose;  // the index in poses_ of an axis of a transform part; -1: written alone
    };
    // A transform part (position, rotation, scale) driven on one or more axes. The animator keeps
    // its values itself: Euler angles read back from a rotation cost trigonometry and differ from
    // the written ones in the last bits. The part is written once a frame, and only when a value
    // changed or someone else wrote the part since (then the axes no curve drives take their
    // value from the transform).
    struct TransformPose {
        Handle object;
        TransformPart part;
        bool driven[3];
        Vector3 next;         // this frame's values
        Vector3 written;      // as last written (or read when bound)
        Quaternion rotation;  // the rotation that write left in the transform
    };
    struct Curve {
        const AnimationCurve* curve;
        uint32_t target;
    };
    struct Condition {
        ConditionMode mode;
        int parameter;  // -1: unknown, never holds
        float threshold;
    };
    struct Transition {
        int destination;  // -1: unknown, never fires
        uint32_t firstCondition, conditionCount;
        float duration;
        bool hasExitTime;
        float exitTime;
    };
    struct State {
        const std::string* name;
        float length;
        bool loop;
        float speed;
        uint32_t firstCurve, curveCount;
        uint32_t firstTransition, transitionCount;
    };

    void EnsureBound() {
        if (bound_ != controller)
            Rebind();
    }
    Parameter* Find(int32_t id, AnimatorParameterType type);
    void Warn(const std::string& text);
    void BindState(const AnimatorState& s, const std::vector<std::string>& names);
    uint32_t BindTransitions(const std::vector<AnimatorTransition>& list,
                             const std::vector<std::string>& names);
    int TargetFor(const AnimationCurveBinding& binding);
    int PoseFor(const Transform& t, TransformPart part);
    bool Holds(const Transition& t) const;
    bool TryTransitions(uint32_t first, uint32_t count, bool fromAnyState);
    void StartTransition(const Transition& t);
    void FinishTransition();
    void Sample(int state, float time, std::vector<float>& out) const;
    // Whether the state's pose at `time` and after is the same: no curves, or a clip that does
    // not loop and has played to its end.
    static bool Still(const State& s, float time);
    void WritePose();
    void WriteTransformPose(TransformPose& pose);

    std::shared_ptr<const AnimatorController> bound_;
    std::vector<Parameter> parameters_;
    std::vector<Target> targets_;
    std::vector<TransformPose> poses_;
    std::vector<Curve> curves_;
    std::vector<Condition> conditions_;
    std::vector<Transition> transitions_;
    std::vector<State> states_;
    uint32_t firstAny_ = 0, anyCount_ = 0;
    int current_ = -1, next_ = -1;
    float currentTime_ = 0, nextTime_ = 0, blendElapsed_ = 0, blendDuration_ = 0;
    bool poseSettled_ = false;      // the last evaluation wrote a pose that stands still
    std::vector<float> from_, to_;  // per target, reused every frame
    std::vector<int32_t> warned_;   // parameter hashes already reported
    int systemSlot_ = -1;
};

}  // namespace engine
