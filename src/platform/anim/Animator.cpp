/*
 * Runs the state machine of a shared, read-only controller and writes the resulting pose to scene
 * objects. Ready loads the controller on first use, and SetController then resets the parameter
 * values, resolves the animated objects and enters the default state. Each Advance steps the
 * playing states, looks for a transition unless a cross-fade is running, applies the pose and
 * lastly delivers the clip events gathered on the way. Setters merely store values, which take
 * effect at the next Advance. Pose buffers are indexed by controller binding, and targets by
 * controller path.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <cmath>

namespace {

// The name getters return references, so the "no name" case needs a string that outlives the call.
const std::string kNone;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Bool:
        return "a bool";
    case AnimatorParameterType::Int:
        return "an int";
    case AnimatorParameterType::Float:
        return "a float";
    case AnimatorParameterType::Trigger:
        return "a trigger";
    }
    return "?";
}

} // namespace

void Animator::fields(FieldVisitor& v) {
    Behaviour::fields(v);
    v("controller", controller);
    v("speed", speed);
}

// Loading here reports a bad controller file at start, even if no other code touches the animator.
// If an earlier call already loaded it, nothing happens.
void Animator::OnStart() {
    Ready();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    ctrl_ = std::move(c);
    // Also set for a null controller, so that Ready does not go on to load the file instead.
    loadTried_ = true;
    if (!ctrl_) return;
    // Values are matched to parameters by index, so those set under a previous controller cannot
    // carry over.
    values_.clear();
    for (auto& p : ctrl_->parameters)
        values_.push_back(p.defaultValue);
    Bind();
    Enter(ctrl_->defaultState);
}

bool Animator::Ready() {
    if (ctrl_) return true;
    if (loadTried_) return false;
    // Set before the attempt, so a failed load logs one error and later calls return false without
    // reading the file again.
    loadTried_ = true;
    if (controller.empty()) {
        Log::Error("Animator on '" + object().name + "': no controller file is set", this);
        return false;
    }
    LoadError error;
    auto c = LoadAnimatorController(controller, world().assetsDir(), error);
    if (!c) {
        Log::Error("Animator on '" + object().name + "': " + error.ToString(), this);
        return false;
    }
    SetController(std::move(c));
    return true;
}

// Objects are looked up by path here and not again, so one that is added or renamed later is not
// picked up until the next SetController.
void Animator::Bind() {
    targets_.clear();
    for (const std::string& path : ctrl_->paths) {
        SceneObject* target = path.empty() ? &object() : object().Find(path);
        if (!target)
            Warn("path:" + path, "Animator on '" + object().name + "': no object at \"" + path +
                                     "\" for the clips of " + ctrl_->file);
        // A missing object still gets an entry, because bindings index this list by the
        // controller's path number.
        targets_.emplace_back(target);
    }
    size_t n = ctrl_->bindings.size();
    vectorsA_.assign(n, {});
    vectorsB_.assign(n, {});
    startVectors_.assign(n, {});
    rotationsA_.assign(n, {});
    rotationsB_.assign(n, {});
    startRotations_.assign(n, {});
    setA_.assign(n, 0);
    setB_.assign(n, 0);
}

// Logs once per key for the life of the animator. Callers prefix the key with its kind ("param:",
// "state:"), so a parameter and a state of the same name do not silence each other.
void Animator::Warn(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) Log::Warning(message, this);
}

int Animator::Parameter(const std::string& name, AnimatorParameterType type, bool reading) {
    if (!Ready()) return -1;
    int i = ctrl_->FindParameter(name);
    if (i < 0) {
        Warn("param:" + name, "Animator on '" + object().name + "': no parameter \"" + name +
                                  "\" in " + ctrl_->file);
        return -1;
    }
    AnimatorParameterType actual = ctrl_->parameters[i].type;
    // Triggers keep their state in the same `b` field as bools, which is why GetBool may read one.
    // Setters leave `reading` false and need the exact type.
    bool boolRead =
        reading && type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger;
    if (actual != type && !boolRead) {
        Warn("type:" + name, "Animator on '" + object().name + "': parameter \"" + name + "\" is " +
                                 TypeName(actual) + ", not " + TypeName(type));
        return -1;
    }
    return i;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0) values_[i].b = value;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int); i >= 0) values_[i].i = value;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float); i >= 0) values_[i].f = value;
}

// The trigger stays set until a transition that tests it starts, ResetTrigger clears it or
// SetController resets the values. One set during a cross-fade therefore waits for the fade to
// end.
void Animator::SetTrigger(const std::string& name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = false;
}

bool Animator::GetBool(const std::string& name) {
    int i = Parameter(name, AnimatorParameterType::Bool, true);
    return i >= 0 && values_[i].b;
}

int Animator::GetInteger(const std::string& name) {
    int i = Parameter(name, AnimatorParameterType::Int, true);
    return i >= 0 ? values_[i].i : 0;
}

float Animator::GetFloat(const std::string& name) {
    int i = Parameter(name, AnimatorParameterType::Float, true);
    return i >= 0 ? values_[i].f : 0.0f;
}

// Playing the state that is already current restarts it. Parameters and set triggers are kept, and
// the new pose shows at the next Advance.
void Animator::Play(const std::string& stateName) {
    if (!Ready()) return;
    int s = ctrl_->FindState(stateName);
    if (s < 0) {
        Warn("state:" + stateName, "Animator on '" + object().name + "': no state \"" + stateName +
                                       "\" in " + ctrl_->file);
        return;
    }
    Enter(s);
}

// The reference points into the controller's own state list, so it lasts no longer than that
// controller.
const std::string& Animator::currentStateName() {
    return Ready() ? ctrl_->states[current_.state].name : kNone;
}

const std::string& Animator::nextStateName() {
    return Ready() && blending_ ? ctrl_->states[next_.state].name : kNone;
}

float Animator::normalizedTime() {
    return Ready() ? Normalized(current_) : 0.0f;
}

bool Animator::IsInTransition() {
    return Ready() && blending_;
}

void Animator::AddEventHandler(std::string functionName,
                               std::function<void(const std::string&)> handler,
                               const Behaviour* owner) {
    // Whether an owner was given is stored apart, because an empty Ref alone could mean either "no
    // owner" or "owner destroyed".
    handlers_.push_back(
        {std::move(functionName), std::move(handler), Ref<Behaviour>(owner), owner != nullptr});
}

void Animator::Enter(int state) {
    current_ = {state, 0, 0, true};
    blending_ = false;
}

float Animator::StateSpeed(int state) const {
    const AnimatorState& s = ctrl_->states[state];
    return s.speedParameter >= 0 ? s.speed * values_[s.speedParameter].f : s.speed;
}

// Normalized and ExitTimeReached divide by this, so a clip's length must be above 0. The parser
// enforces that for files; a controller built in code has to keep to it as well.
float Animator::StateLength(int state) const {
    int clip = ctrl_->states[state].clip;
    return clip >= 0 ? ctrl_->clips[clip].length : 1.0f;
}

// Time is not clamped to the clip, so this grows past 1 even when the clip does not loop: 5
// seconds in a clip of length 2 give 2.5.
float Animator::Normalized(const Playback& p) const {
    return static_cast<float>(p.time / StateLength(p.state));
}

// Moves the playback and gathers the events between its old and new time. A negative speed runs
// time backwards. The first step after entering counts its starting point, so an event at time 0
// fires even if dt is 0.
void Animator::Step(Playback& p, float dt) {
    p.previous = p.time;
    p.time += static_cast<double>(dt) * StateSpeed(p.state);
    int clip = ctrl_->states[p.state].clip;
    if (clip >= 0) ctrl_->clips[clip].CollectEvents(p.previous, p.time, p.fresh, events_);
    p.fresh = false;
}

void Animator::Advance(float dt) {
    if (!Ready()) return;
    float d = dt * speed;
    events_.clear();
    Step(current_, d);
    if (blending_) {
        Step(next_, d);
        // The absolute value lets a fade finish during reverse play. State speeds have no part in
        // it: at animator speed 2, a 0.25 second fade takes 0.125 seconds of dt.
        blendElapsed_ += std::fabs(d);
        if (blendElapsed_ >= blendDuration_) {
            // The incoming state has been playing throughout the fade, so its time is carried over
            // instead of restarting.
            current_ = next_;
            blending_ = false;
        }
    }
    // Tested after the fade block, so a fade that ends in this step can be followed by a new
    // transition at once. A state entered here is first stepped by the next Advance.
    if (!blending_) CheckTransitions();
    ApplyPose();
    // Handlers may call back into the animator, for instance Play, so they run after the step's
    // state and pose are settled.
    Deliver();
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
    double length = StateLength(current_.state);
    double now = current_.time / length;
    if (now < t.exitTime) return false;
    int clip = ctrl_->states[current_.state].clip;
    // Without a loop, or with an exit time of 1 or more, the exit time counts total play and stays
    // reached once passed.
    if (clip < 0 || !ctrl_->clips[clip].loop || t.exitTime >= 1) return true;
    // Looping: in the tail of a loop, or passed the exit point of some loop in this step.
    double before = current_.previous / length;
    // With exit time 0.9 and a step from 0.8 to 1.05, the fraction 0.05 is too small, but
    // floor(0.15) = 0 exceeds floor(-0.1) = -1, so the skipped exit point still counts.
    return now - std::floor(now) >= t.exitTime ||
           std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
}

// An empty list holds, which leaves the decision to the exit time. Ints are compared as floats,
// exact up to 16777216 in magnitude.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorValue& v = values_[c.parameter];
        bool isFloat = ctrl_->parameters[c.parameter].type == AnimatorParameterType::Float;
        float number = isFloat ? v.f : static_cast<float>(v.i);
        bool holds = false;
        switch (c.mode) {
        case ConditionMode::True:
        case ConditionMode::Trigger:
            holds = v.b;
            break;
        case ConditionMode::False:
            holds = !v.b;
            break;
        case ConditionMode::Greater:
            holds = number > c.threshold;
            break;
        case ConditionMode::Less:
            holds = number < c.threshold;
            break;
        case ConditionMode::Equals:
            holds = number == c.threshold;
            break;
        case ConditionMode::NotEquals:
            holds = number != c.threshold;
            break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::CheckTransitions() {
    auto fires = [&](const AnimatorTransition& t) {
        return (!t.hasExitTime || ExitTimeReached(t)) && ConditionsHold(t);
    };
    for (const AnimatorTransition& t : ctrl_->anyStateTransitions) {
        // Without this, a condition that stays true, such as a held bool, would restart the state
        // again and again.
        if (!t.toSelf && t.to == current_.state) continue;
        if (fires(t)) return Start(t);
    }
    for (const AnimatorTransition& t : ctrl_->states[current_.state].transitions)
        if (fires(t)) return Start(t);
}

void Animator::Start(const AnimatorTransition& t) {
    // Done before the duration check, so instant transitions use up their triggers too. Triggers
    // this transition does not test stay set.
    for (const AnimatorCondition& c : t.conditions)
        if (c.mode == ConditionMode::Trigger) values_[c.parameter].b = false;
    if (t.duration <= 0) return Enter(t.to);
    // Records the pose the objects have now, as left before this step's ApplyPose. It stands in
    // for the source wherever the target clip animates a property that the source clip does not.
    for (size_t b = 0; b < ctrl_->bindings.size(); ++b) {
        SceneObject* target = targets_[ctrl_->bindings[b].path].get();
        if (!target) continue;
        switch (ctrl_->bindings[b].property) {
        case CurveProperty::Position:
            startVectors_[b] = target->localPosition();
            break;
        case CurveProperty::Scale:
            startVectors_[b] = target->localScale();
            break;
        case CurveProperty::Rotation:
            startRotations_[b] = target->localRotation();
            break;
        }
    }
    next_ = {t.to, 0, 0, true};
    blending_ = true;
    blendElapsed_ = 0;
    blendDuration_ = t.duration;
}

// `set` marks the bindings this clip animates. The other slots keep stale values from earlier
// samples and must not be read. A state without a clip marks none.
void Animator::Sample(const Playback& p, std::vector<Vector3>& vectors,
                      std::vector<Quaternion>& rotations, std::vector<char>& set) const {
    std::fill(set.begin(), set.end(), 0);
    int clip = ctrl_->states[p.state].clip;
    if (clip < 0) return;
    const AnimationClip& c = ctrl_->clips[clip];
    float local = c.LocalTime(p.time);
    for (const ClipCurve& curve : c.curves) {
        set[curve.binding] = 1;
        if (ctrl_->bindings[curve.binding].property == CurveProperty::Rotation)
            rotations[curve.binding] = curve.SampleRotation(local);
        else
            vectors[curve.binding] = curve.SampleVector(local);
    }
}

void Animator::ApplyPose() {
    Sample(current_, vectorsA_, rotationsA_, setA_);
    float w = 0;
    if (blending_) {
        Sample(next_, vectorsB_, rotationsB_, setB_);
        // Advance ends a fade once the elapsed time reaches the duration, so the weight stays
        // below 1 here.
        w = blendDuration_ > 0 ? blendElapsed_ / blendDuration_ : 1;
    }
    // Each path's object looked up once: a figure's bones carry two curves each.
    live_.resize(targets_.size());
    for (size_t t = 0; t < targets_.size(); ++t)
        live_[t] = targets_[t].get();
    for (size_t b = 0; b < ctrl_->bindings.size(); ++b) {
        bool inA = setA_[b], inB = blending_ && setB_[b];
        // A property that neither clip animates is not written, so other code can drive it.
        if (!inA && !inB) continue;
        SceneObject* target = live_[ctrl_->bindings[b].path];
        if (!target) continue;
        CurveProperty property = ctrl_->bindings[b].property;
        if (property == CurveProperty::Rotation) {
            Quaternion a = inA ? rotationsA_[b] : startRotations_[b];
            Quaternion q = inB ? Quaternion::Slerp(a, rotationsB_[b], w) : a;
            target->SetLocalRotation(q);
        } else {
            // If just the target clip has the property, it fades from the recorded pose: start 0,
            // target 10 and weight 0.25 give 2.5. If just the source has it, its value is used
            // unblended until the fade ends.
            Vector3 a = inA ? vectorsA_[b] : startVectors_[b];
            Vector3 v = inB ? Vector3::Lerp(a, vectorsB_[b], w) : a;
            if (property == CurveProperty::Position)
                target->SetLocalPosition(v);
            else
                target->SetLocalScale(v);
        }
    }
}

void Animator::Deliver() {
    bool pruned = false;
    // The enabled check is repeated per event, so a handler that disables the animator stops the
    // remaining ones.
    for (size_t i = 0; i < events_.size() && isActiveAndEnabled(); ++i) {
        const ClipEvent& e = *events_[i];
        bool handled = false;
        if (e.function == "AlertObservers") {
            for (AnimationEventReceiver* r : object().GetBehaviours<AnimationEventReceiver>()) {
                r->AlertObservers(e.message);
                handled = true;
            }
        }
        // Walked by index with the size read again each time, since a handler may add others and
        // make the vector reallocate.
        for (size_t h = 0; h < handlers_.size(); ++h) {
            if (handlers_[h].function != e.function) continue;
            if (handlers_[h].owned && !handlers_[h].owner) {
                // Only noted here; erasing inside the loop would shift the indices still in use.
                pruned = true;
                continue;
            }
            // A copy, because the stored function could be moved while it runs if the call adds a
            // handler.
            auto call = handlers_[h].call;
            call(e.message);
            handled = true;
        }
        if (!handled)
            Warn("event:" + e.function, "Animator on '" + object().name +
                                            "': nothing takes the clip event \"" + e.function +
                                            "\"");
    }
    if (pruned) std::erase_if(handlers_, [](const Handler& h) { return h.owned && !h.owner; });
}
