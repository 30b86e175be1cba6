#pragma once
// The authored state machine an Animator runs: parameters, states with their clips, and the
// transitions between them. Shared by every copy of an animator; not changed while it plays.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Fields.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr const char* const list[] = {"Float", "Int", "Bool", "Trigger"};
    static constexpr std::span<const char* const> names{list};
};

// If and IfNot test a bool or trigger; the others compare a float or int with the threshold.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumNames<ConditionMode> {
    static constexpr const char* const list[] = {"If",   "IfNot",  "Greater",
                                                 "Less", "Equals", "NotEqual"};
    static constexpr std::span<const char* const> names{list};
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("type", type);
        v("defaultFloat", defaultFloat);
        v("defaultInt", defaultInt);
        v("defaultBool", defaultBool);
    }
};

struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0;

    template <class V>
    void Fields(V& v) {
        v("mode", mode);
        v("parameter", parameter);
        v("threshold", threshold);
    }
};

// Fires when every condition holds and, with hasExitTime, once the state has played `exitTime`
// (in lengths of its clip). The two states are crossfaded over `duration` seconds.
struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    float duration = 0;
    bool hasExitTime = false;
    float exitTime = 1;

    template <class V>
    void Fields(V& v) {
        v("destination", destination);
        v("conditions", conditions);
        v("duration", duration);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
    }
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    std::vector<AnimatorTransition> transitions;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("clip", clip);
        v("speed", speed);
        v("transitions", transitions);
    }
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    // The state entered first; the first state when empty.
    std::string defaultState;
    // Tried before the current state's own transitions, from whatever state plays; they never
    // restart the state they lead to while it plays.
    std::vector<AnimatorTransition> anyStateTransitions;

    template <class V>
    void Fields(V& v) {
        v("parameters", parameters);
        v("states", states);
        v("defaultState", defaultState);
        v("anyStateTransitions", anyStateTransitions);
    }
};

}  // namespace engine
