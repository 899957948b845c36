// Animators: play an animator controller (a state machine of key-framed clips)
// on their object and its descendants, and call back into behaviours from clip
// events. Advanced each frame by AnimatorSystem, after routines, in scaled time.
//
// Controller file (assets/animations/<name>.controller.json):
//   { "parameters": [ { "name": "Pull", "type": "bool", "default": false },
//                     { "name": "DieVar", "type": "int", "default": 1 },
//                     { "name": "AnimationSpeed", "type": "float", "default": 1 },
//                     { "name": "Jump", "type": "trigger" } ],
//     "clips": { "Idle": { "length": 1, "loop": true,
//                          "curves": [ { "path": "Arm/Hand", "property": "rotation",
//                                        "interpolation": "smooth",
//                                        "keys": [[0, 0, 0, 0], [0.5, 0, 30, 0]] } ],
//                          "events": [ { "time": 0.5, "function": "AlertObservers",
//                                        "message": "IsDead" } ] },
//                "Die": "animations/enemy_die.clip.json" },
//     "states": [ { "name": "Idle", "clip": "Idle", "speed": 1,
//                   "speedParameter": "AnimationSpeed",
//                   "transitions": [ { "to": "Run", "duration": 0.25, "exitTime": 0.9,
//                                      "conditions": [ { "parameter": "Run", "mode": "true" } ] } ]
//                                      } ],
//     "anyState": [ { "to": "Die", "duration": 0.1, "toSelf": false, "conditions": [...] } ],
//     "defaultState": "Idle" }
// - parameters: bool and trigger defaults are true/false, int a whole number, float a number.
// - clips: inline, or a path (under assets) of a file holding one clip object. A curve animates
//   "position", "rotation" or "scale" (local) of the descendant at "path" ("" = the animated
//   object); keys are [time, x, y, z] (rotation: Euler degrees) or, for rotation,
//   [time, x, y, z, w] (a quaternion). Rotations turn the short way between keys. "linear" or
//   "smooth" (eased in and out at every key). "length" defaults to the last key or event time;
//   "loop" defaults to false (play once and hold the last pose).
// - events call AlertObservers(message) on every AnimationEventReceiver behaviour of the animated
//   object when "function" is "AlertObservers", and every handler added under "function" with
//   AddEventHandler; each fires once per pass of the clip.
// - states: "clip" (none: a still state one second long), "speed" times the float parameter
//   "speedParameter" (if any) times the animator's speed.
// - transitions: the any-state ones first, then the current state's, in file order; the first
//   whose conditions all hold (and whose "exitTime", the source's normalized time, has come)
//   starts, cross-fading over "duration" seconds and consuming the triggers it tested.
//   Conditions: bool "true"/"false"; int "greater"/"less"/"equals"/"notEquals" with "value";
//   float "greater"/"less" with "value"; trigger "set" (or no mode). A running cross-fade is not
//   interrupted. Any-state transitions do not re-enter the state they lead to unless "toSelf".
#pragma once

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Animator : public Behaviour {
public:
    using ListedAs = Animator; // AnimatorSystem walks the world's enabled animators

    std::string controller; // path under assets of the controller file
    float speed = 1;        // multiplies the speed of every state

    void fields(FieldVisitor& v) override;

    // Parameters. Unknown names and wrong types log one warning each and do nothing.
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name);
    int GetInteger(const std::string& name);
    float GetFloat(const std::string& name);

    // Jumps to the state at once, from its start, ending any cross-fade.
    void Play(const std::string& stateName);
    // The current state (the source state during a cross-fade); "" without a controller.
    const std::string& currentStateName();
    // Seconds played in the current state over its clip length (2.5: halfway through loop 3).
    float normalizedTime();
    bool IsInTransition();
    // The state a running cross-fade leads to, or "".
    const std::string& nextStateName();

    // Calls `handler(message)` for clip events naming `functionName`; dropped once
    // `owner` (if given) is destroyed.
    void AddEventHandler(std::string functionName, std::function<void(const std::string&)> handler,
                         const Behaviour* owner = nullptr);

    // Uses `c` instead of the file named by `controller` (for code-built animators).
    void SetController(std::shared_ptr<const AnimatorController> c);
    // Advances by `dt` seconds: transitions, pose, events. AnimatorSystem calls it.
    void Advance(float dt);

protected:
    void OnStart() override;

private:
    struct Playback {
        int state = -1;
        double time = 0;     // seconds of clip time played in the state
        double previous = 0; // `time` before the last step
        bool fresh = true;   // no step yet: an event at time 0 still fires
    };
    struct Handler {
        std::string function;
        std::function<void(const std::string&)> call;
        Ref<Behaviour> owner;
        bool owned = false;
    };

    bool Ready();
    void Bind();
    // The parameter's index, or -1 (with a warning); `reading` lets GetBool read triggers.
    int Parameter(const std::string& name, AnimatorParameterType type, bool reading = false);
    void Warn(const std::string& key, const std::string& message);
    void Enter(int state);
    void Step(Playback& p, float dt);
    float StateSpeed(int state) const;
    float StateLength(int state) const;
    float Normalized(const Playback& p) const;
    bool ExitTimeReached(const AnimatorTransition& t) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void CheckTransitions();
    void Start(const AnimatorTransition& t);
    void Sample(const Playback& p, std::vector<Vector3>& vectors,
                std::vector<Quaternion>& rotations, std::vector<char>& set) const;
    void ApplyPose();
    void Deliver();

    std::shared_ptr<const AnimatorController> ctrl_;
    bool loadTried_ = false;
    std::vector<AnimatorValue> values_;
    std::vector<Ref<SceneObject>> targets_; // one per controller path
    std::vector<SceneObject*> live_;        // targets_ resolved, for the pose being applied
    Playback current_, next_;
    bool blending_ = false;
    float blendElapsed_ = 0, blendDuration_ = 0;
    std::vector<Vector3> startVectors_; // the pose when the cross-fade began
    std::vector<Quaternion> startRotations_;
    std::vector<Vector3> vectorsA_, vectorsB_;
    std::vector<Quaternion> rotationsA_, rotationsB_;
    std::vector<char> setA_, setB_;
    std::vector<const ClipEvent*> events_;
    std::vector<Handler> handlers_;
    std::set<std::string> warned_;
};
