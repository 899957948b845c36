// Animator controllers: parameters, states, transitions and clips, read from a
// controller file (format in Animator.h). A controller is immutable once read and
// shared by every animator that names its file.
#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/data/LoadError.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

// A parameter's value; only the member of its type is used (triggers use `b`).
struct AnimatorValue {
    bool b = false;
    int i = 0;
    float f = 0;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    AnimatorValue defaultValue;
};

enum class ConditionMode { True, False, Greater, Less, Equals, NotEquals, Trigger };

struct AnimatorCondition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
};

struct AnimatorTransition {
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state
    float duration = 0;  // cross-fade, seconds
    bool toSelf = false; // any-state transitions only: may re-enter the state it leads to
};

struct AnimatorState {
    std::string name;
    int clip = -1; // none: a still state one second long
    float speed = 1;
    int speedParameter = -1; // a float parameter multiplying `speed`
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
    std::string file;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions; // checked before the state's own
    std::vector<std::string> paths;                      // animated objects, "" = the animator's
    std::vector<CurveBinding> bindings;
    int defaultState = 0;

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
};

// Reads a controller from JSON text; clip files it names are read from `assetsDir`.
// On failure returns none and fills `error` (file, JSON pointer, what was expected).
std::shared_ptr<const AnimatorController> ParseAnimatorController(std::string_view json,
                                                                  const std::string& file,
                                                                  const std::string& assetsDir,
                                                                  LoadError& error);
// The controller at `path` under `assetsDir`, read once per run and then shared.
std::shared_ptr<const AnimatorController>
LoadAnimatorController(const std::string& path, const std::string& assetsDir, LoadError& error);
