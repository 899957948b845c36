/*
 * Turns a controller's JSON text into a read-only AnimatorController in which names have become
 * indices. LoadAnimatorController reads and caches files, and ParseAnimatorController hands the
 * text to a one-use Parser. The Parser goes through parameters, clips, states and any-state
 * transitions in that order, since the later parts refer to the earlier ones by name. Its steps
 * return false on a fault; Fail records the first one in the caller's LoadError, and the whole
 * parse is then given up, so no half-built controller gets out.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/data/AssetPath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <map>

using Json = nlohmann::ordered_json;

namespace {

// Reads one controller file (and the clip files it names); the first fault stops it.
class Parser {
public:
    // The assets folder and the error are held by reference and must outlive the parser. The file
    // name is a copy because Clips swaps it for a while.
    Parser(std::string file, const std::string& assetsDir, LoadError& error)
        : file_(std::move(file)), assetsDir_(assetsDir), error_(error) {}

    std::shared_ptr<const AnimatorController> Controller(std::string_view text);

private:
    // Returns false in both cases, so callers can write `return Fail(...)`. Once a fault is
    // recorded, later ones leave it alone. The error is not touched while parsing succeeds.
    bool Fail(const std::string& pointer, std::string message) {
        if (failed_) return false;
        failed_ = true;
        error_ = {file_, pointer, std::move(message)};
        return false;
    }
    // The caller works out `ok`; `what` completes the sentence "expected ..., found ...", so it
    // needs its own article.
    bool Expect(const Json& v, bool ok, const std::string& pointer, const char* what) {
        if (ok) return true;
        return Fail(pointer, std::string("expected ") + what + ", found " + JsonTypeName(v));
    }
    bool Members(const Json& o, const std::string& pointer,
                 std::initializer_list<const char*> allowed);
    bool Number(const Json& o, const char* key, const std::string& pointer, float& out);
    bool Flag(const Json& o, const char* key, const std::string& pointer, bool& out);
    bool Text(const Json& o, const char* key, const std::string& pointer, std::string& out);
    bool Parameters(const Json& list, const std::string& pointer);
    bool Clips(const Json& clips, const std::string& pointer);
    bool Clip(const Json& c, const std::string& pointer, AnimationClip& clip);
    bool Curve(const Json& c, const std::string& pointer, ClipCurve& curve);
    bool States(const Json& list, const std::string& pointer);
    bool Transitions(const Json& list, const std::string& pointer, bool anyState,
                     std::vector<AnimatorTransition>& out);
    bool Condition(const Json& c, const std::string& pointer, AnimatorCondition& out);
    int Binding(const std::string& path, CurveProperty property);

    // The file that errors are reported against: the controller file, or a clip file while that
    // one is being parsed.
    std::string file_;
    const std::string& assetsDir_;
    LoadError& error_;
    bool failed_ = false;
    // Built up step by step and moved out at the end, so a Parser can be used for one controller
    // only.
    AnimatorController c_;
    // Clip name to index in c_.clips. Needed while states are read; the finished controller refers
    // to clips by index.
    std::map<std::string, int> clipIndex_;
};

// Refuses members outside the list, so a misspelt optional one, such as "lop" for "loop", is
// reported with the accepted names instead of silently leaving the default.
bool Parser::Members(const Json& o, const std::string& pointer,
                     std::initializer_list<const char*> allowed) {
    for (auto& item : o.items()) {
        const std::string& key = item.key();
        bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
        if (!known) {
            std::string names;
            for (const char* a : allowed)
                names += (names.empty() ? "\"" : ", \"") + std::string(a) + "\"";
            return Fail(PointerChild(pointer, key),
                        "unknown member \"" + key + "\" (expected one of " + names + ")");
        }
    }
    return true;
}

// A missing key counts as success and leaves `out` alone, so whatever the caller put there is the
// default. Whole numbers are accepted as well. Flag and Text treat a missing key the same way.
bool Parser::Number(const Json& o, const char* key, const std::string& pointer, float& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!Expect(*it, it->is_number(), PointerChild(pointer, key), "a number")) return false;
    out = it->get<float>();
    return true;
}

// Only JSON true and false pass; 0 and 1 are refused.
bool Parser::Flag(const Json& o, const char* key, const std::string& pointer, bool& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!Expect(*it, it->is_boolean(), PointerChild(pointer, key), "true or false")) return false;
    out = it->get<bool>();
    return true;
}

// Required texts rely on `out` starting empty: the caller then refuses the empty string, as
// Parameters does for a missing name.
bool Parser::Text(const Json& o, const char* key, const std::string& pointer, std::string& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!Expect(*it, it->is_string(), PointerChild(pointer, key), "a string")) return false;
    out = it->get<std::string>();
    return true;
}

std::shared_ptr<const AnimatorController> Parser::Controller(std::string_view text) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported like other faults.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return Fail("", "not valid JSON"), nullptr;
    if (!Expect(root, root.is_object(), "", "an object")) return nullptr;
    if (!Members(root, "", {"parameters", "clips", "states", "anyState", "defaultState"}))
        return nullptr;
    c_.file = file_;
    // The member is tested first because operator[] on this non-const object would insert a null
    // for a missing key.
    if (root.contains("parameters") && !Parameters(root["parameters"], "/parameters"))
        return nullptr;
    // Clips come before states, which look them up in clipIndex_.
    if (root.contains("clips") && !Clips(root["clips"], "/clips")) return nullptr;
    if (!root.contains("states")) return Fail("", "missing member \"states\""), nullptr;
    if (!States(root["states"], "/states")) return nullptr;
    // Read after the states, because targets are resolved to state indices as each transition is
    // parsed.
    if (root.contains("anyState") &&
        !Transitions(root["anyState"], "/anyState", true, c_.anyStateTransitions))
        return nullptr;
    // The first state is the default when the file names none. States has already refused an empty
    // list, so front() exists.
    std::string def = c_.states.front().name;
    if (!Text(root, "defaultState", "", def)) return nullptr;
    c_.defaultState = c_.FindState(def);
    // An explicit empty name ends up here too, since no state may have one.
    if (c_.defaultState < 0)
        return Fail("/defaultState", "no state named \"" + def + "\""), nullptr;
    return std::make_shared<const AnimatorController>(std::move(c_));
}

bool Parser::Parameters(const Json& list, const std::string& pointer) {
    if (!Expect(list, list.is_array(), pointer, "an array")) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& p = list[i];
        std::string at = PointerChild(pointer, i);
        if (!Expect(p, p.is_object(), at, "an object")) return false;
        if (!Members(p, at, {"name", "type", "default"})) return false;
        AnimatorParameter param;
        std::string type;
        if (!Text(p, "name", at, param.name) || !Text(p, "type", at, type)) return false;
        // Catches a missing name as well as an empty one. A missing type is caught further down,
        // where it matches none of the four.
        if (param.name.empty()) return Fail(PointerChild(at, "name"), "expected a name");
        // Lookups return the first match, so a second parameter of the same name could never be
        // reached.
        if (c_.FindParameter(param.name) >= 0)
            return Fail(PointerChild(at, "name"), "a second parameter \"" + param.name + "\"");
        auto def = p.find("default");
        std::string defAt = PointerChild(at, "default");
        if (type == "bool" || type == "trigger") {
            // Bools and triggers share the `b` value and differ in type alone; a trigger may
            // therefore start out set through "default": true.
            param.type =
                type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
            if (!Flag(p, "default", at, param.defaultValue.b)) return false;
        } else if (type == "int") {
            param.type = AnimatorParameterType::Int;
            if (def != p.end()) {
                // A number written with a decimal point, such as 1.0, is a float to the JSON
                // library and is refused here.
                if (!Expect(*def, def->is_number_integer(), defAt, "a whole number")) return false;
                param.defaultValue.i = def->get<int>();
            }
        } else if (type == "float") {
            param.type = AnimatorParameterType::Float;
            if (!Number(p, "default", at, param.defaultValue.f)) return false;
        } else {
            return Fail(PointerChild(at, "type"),
                        "expected \"bool\", \"int\", \"float\" or \"trigger\"");
        }
        c_.parameters.push_back(std::move(param));
    }
    return true;
}

// The ordered JSON type keeps members in file order, so clip indices follow the order of the file.
bool Parser::Clips(const Json& clips, const std::string& pointer) {
    if (!Expect(clips, clips.is_object(), pointer, "an object of clips by name")) return false;
    for (auto& [name, value] : clips.items()) {
        std::string at = PointerChild(pointer, name);
        AnimationClip clip;
        clip.name = name;
        if (value.is_string()) {
            // A clip of its own file: errors inside it name that file.
            std::string path = value.get<std::string>();
            std::string text, why;
            // A read failure is reported against the member that names the file, so it comes
            // before file_ is swapped.
            if (!ReadAssetText(assetsDir_, path, text, why))
                return Fail(at, "cannot read the clip file \"" + path + "\": " + why);
            Json inner = Json::parse(text, nullptr, false);
            std::string outer = file_;
            // Positions inside the clip file start again from its root, so the error has to name
            // that file to make sense. The outer name is put back below before the next clip.
            file_ = path;
            // The inner value goes to Clip, which takes objects only, so a clip file cannot just
            // name another file.
            bool ok = inner.is_discarded() ? Fail("", "not valid JSON") : Clip(inner, "", clip);
            file_ = outer;
            if (!ok) return false;
        } else if (!Clip(value, at, clip)) {
            return false;
        }
        // Taken before the push, when the size equals the index the clip is about to get.
        clipIndex_[name] = static_cast<int>(c_.clips.size());
        c_.clips.push_back(std::move(clip));
    }
    return true;
}

// Curves and events are read before the length, because the latest key or event time serves as its
// default.
bool Parser::Clip(const Json& c, const std::string& pointer, AnimationClip& clip) {
    if (!Expect(c, c.is_object(), pointer, "an object (a clip) or a clip file path")) return false;
    if (!Members(c, pointer, {"length", "loop", "curves", "events"})) return false;
    float last = 0;
    if (auto curves = c.find("curves"); curves != c.end()) {
        std::string at = PointerChild(pointer, "curves");
        if (!Expect(*curves, curves->is_array(), at, "an array")) return false;
        for (size_t i = 0; i < curves->size(); ++i) {
            ClipCurve curve;
            if (!Curve((*curves)[i], PointerChild(at, i), curve)) return false;
            // back() is valid because Curve refuses an empty key list.
            last = std::max(last, curve.times.back());
            clip.curves.push_back(std::move(curve));
        }
    }
    if (auto events = c.find("events"); events != c.end()) {
        std::string at = PointerChild(pointer, "events");
        if (!Expect(*events, events->is_array(), at, "an array")) return false;
        for (size_t i = 0; i < events->size(); ++i) {
            const Json& e = (*events)[i];
            std::string eat = PointerChild(at, i);
            if (!Expect(e, e.is_object(), eat, "an object")) return false;
            if (!Members(e, eat, {"time", "function", "message"})) return false;
            ClipEvent event;
            // Number and Text accept missing members, so without this check an event lacking a
            // time would quietly fire at 0. The message may be left out and is then empty.
            if (!e.contains("time") || !e.contains("function"))
                return Fail(eat, "an event needs \"time\" and \"function\"");
            if (!Number(e, "time", eat, event.time) || !Text(e, "function", eat, event.function) ||
                !Text(e, "message", eat, event.message))
                return false;
            if (event.time < 0) return Fail(PointerChild(eat, "time"), "expected a time >= 0");
            last = std::max(last, event.time);
            clip.events.push_back(std::move(event));
        }
        // Files may list events in any order. The stable sort keeps file order for equal times,
        // which is also the order they are delivered in.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    // Keys up to 0.5 and an event at 0.8 give a length of 0.8. An explicit "length" replaces this
    // and may be shorter or longer.
    clip.length = last;
    if (!Number(c, "length", pointer, clip.length) || !Flag(c, "loop", pointer, clip.loop))
        return false;
    // Later code divides by the length. A still pose with its single key at time 0 also ends up
    // here unless the file gives a length.
    if (clip.length <= 0)
        return Fail(PointerChild(pointer, "length"), "expected a clip length > 0");
    return true;
}

// Fills the curve with one value per key time, in `vectors` or `rotations` depending on the
// property. A missing path means the animated object itself, while a missing property is refused.
bool Parser::Curve(const Json& c, const std::string& pointer, ClipCurve& curve) {
    if (!Expect(c, c.is_object(), pointer, "an object")) return false;
    if (!Members(c, pointer, {"path", "property", "interpolation", "keys"})) return false;
    std::string path, property, interpolation = "linear";
    if (!Text(c, "path", pointer, path) || !Text(c, "property", pointer, property) ||
        !Text(c, "interpolation", pointer, interpolation))
        return false;
    CurveProperty prop;
    if (property == "position")
        prop = CurveProperty::Position;
    else if (property == "rotation")
        prop = CurveProperty::Rotation;
    else if (property == "scale")
        prop = CurveProperty::Scale;
    else
        return Fail(PointerChild(pointer, "property"),
                    "expected \"position\", \"rotation\" or \"scale\"");
    if (interpolation == "linear")
        curve.interpolation = CurveInterpolation::Linear;
    else if (interpolation == "smooth")
        curve.interpolation = CurveInterpolation::Smooth;
    else
        return Fail(PointerChild(pointer, "interpolation"), "expected \"linear\" or \"smooth\"");
    // Curves of different clips that move the same property of the same object get the same
    // binding, which lets the animator blend them slot by slot.
    curve.binding = Binding(path, prop);

    std::string at = PointerChild(pointer, "keys");
    auto keys = c.find("keys");
    if (keys == c.end() || !keys->is_array() || keys->empty())
        return Fail(at, "expected an array of keys [time, x, y, z]");
    const char* shape = prop == CurveProperty::Rotation
                            ? "[time, x, y, z] (Euler degrees) or [time, x, y, z, w] (quaternion)"
                            : "[time, x, y, z]";
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        std::string kat = PointerChild(at, i);
        // Five numbers are accepted for rotations alone; a position or scale key of that size
        // fails the check below.
        bool quaternion = prop == CurveProperty::Rotation && k.is_array() && k.size() == 5;
        bool ok = k.is_array() && (k.size() == 4 || quaternion) &&
                  std::all_of(k.begin(), k.end(), [](const Json& x) { return x.is_number(); });
        if (!ok) return Fail(kat, std::string("expected a key ") + shape);
        float t = k[0].get<float>();
        // Times must rise strictly, so 0, 0.5, 0.5 is refused. Locate searches the times as a
        // sorted list and divides by the gap between neighbours. The first key may come later than
        // 0.
        if (t < 0 || (!curve.times.empty() && t <= curve.times.back()))
            return Fail(kat, "expected key times >= 0 and increasing");
        curve.times.push_back(t);
        Vector3 v(k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
        // Exactly one value is added per time, so an index found in `times` also fits the value
        // list. Quaternions are normalized because hand-written ones need not have unit length.
        if (prop != CurveProperty::Rotation)
            curve.vectors.push_back(v);
        else if (quaternion)
            curve.rotations.push_back(
                Quaternion::Normalize(Quaternion(v.x, v.y, v.z, k[4].get<float>())));
        else
            curve.rotations.push_back(Quaternion::Euler(v));
    }
    return true;
}

// Finds or adds the path, then the (path, property) pair. If "Arm" is path 0 and its position and
// rotation are bindings 0 and 1, a second clip turning "Arm" gets 1 again.
int Parser::Binding(const std::string& path, CurveProperty property) {
    auto p = std::find(c_.paths.begin(), c_.paths.end(), path);
    // For a path not yet known this equals the list size, the index it receives from the push
    // below.
    int pathIndex = static_cast<int>(p - c_.paths.begin());
    if (p == c_.paths.end()) c_.paths.push_back(path);
    for (size_t i = 0; i < c_.bindings.size(); ++i)
        if (c_.bindings[i].path == pathIndex && c_.bindings[i].property == property)
            return static_cast<int>(i);
    c_.bindings.push_back({pathIndex, property});
    return static_cast<int>(c_.bindings.size() - 1);
}

// Works in two passes over the same list: the first checks the members and adds the named states,
// the second fills in clips, speeds and transitions.
bool Parser::States(const Json& list, const std::string& pointer) {
    if (!Expect(list, list.is_array() && !list.empty(), pointer, "a non-empty array of states"))
        return false;
    // Names first, so transitions may lead to states listed after them.
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& s = list[i];
        std::string at = PointerChild(pointer, i);
        if (!Expect(s, s.is_object(), at, "an object")) return false;
        if (!Members(s, at, {"name", "clip", "speed", "speedParameter", "transitions"}))
            return false;
        AnimatorState state;
        if (!Text(s, "name", at, state.name)) return false;
        if (state.name.empty()) return Fail(PointerChild(at, "name"), "expected a name");
        // Also keeps the state list free of doubles, so a name leads to exactly one index.
        if (c_.FindState(state.name) >= 0)
            return Fail(PointerChild(at, "name"), "a second state \"" + state.name + "\"");
        c_.states.push_back(std::move(state));
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& s = list[i];
        std::string at = PointerChild(pointer, i);
        // The first pass added one state per entry, so the indices match. The second adds none, so
        // the reference stays valid while transitions are read.
        AnimatorState& state = c_.states[i];
        std::string clip, speedParameter;
        if (!Text(s, "clip", at, clip) || !Number(s, "speed", at, state.speed) ||
            !Text(s, "speedParameter", at, speedParameter))
            return false;
        // A state without a clip keeps its default clip index, which must be negative for the
        // animator to treat it as still.
        if (!clip.empty()) {
            auto it = clipIndex_.find(clip);
            if (it == clipIndex_.end())
                return Fail(PointerChild(at, "clip"), "no clip named \"" + clip + "\"");
            state.clip = it->second;
        }
        if (!speedParameter.empty()) {
            state.speedParameter = c_.FindParameter(speedParameter);
            // The animator reads the speed parameter from its float value, so other types are
            // refused here.
            if (state.speedParameter < 0 ||
                c_.parameters[state.speedParameter].type != AnimatorParameterType::Float)
                return Fail(PointerChild(at, "speedParameter"),
                            "no float parameter named \"" + speedParameter + "\"");
        }
        if (s.contains("transitions") &&
            !Transitions(s["transitions"], PointerChild(at, "transitions"), false,
                         state.transitions))
            return false;
    }
    return true;
}

// Serves both the any-state list and a state's own list, appending in file order. That order is
// the priority, since the animator starts the first transition that fires.
bool Parser::Transitions(const Json& list, const std::string& pointer, bool anyState,
                         std::vector<AnimatorTransition>& out) {
    if (!Expect(list, list.is_array(), pointer, "an array of transitions")) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& t = list[i];
        std::string at = PointerChild(pointer, i);
        if (!Expect(t, t.is_object(), at, "an object")) return false;
        // "toSelf" is accepted for any-state transitions only; on a state's own transition it is
        // reported as unknown.
        if (anyState ? !Members(t, at, {"to", "conditions", "exitTime", "duration", "toSelf"})
                     : !Members(t, at, {"to", "conditions", "exitTime", "duration"}))
            return false;
        AnimatorTransition tr;
        std::string to;
        if (!Text(t, "to", at, to)) return false;
        // A missing "to" looks up the empty name and fails in the same way, as states cannot have
        // one.
        tr.to = c_.FindState(to);
        if (tr.to < 0) return Fail(PointerChild(at, "to"), "no state named \"" + to + "\"");
        // Kept as its own flag because 0 is a valid exit time and so cannot stand for "none".
        tr.hasExitTime = t.contains("exitTime");
        if (!Number(t, "exitTime", at, tr.exitTime) || !Number(t, "duration", at, tr.duration) ||
            !Flag(t, "toSelf", at, tr.toSelf))
            return false;
        if (tr.duration < 0) return Fail(PointerChild(at, "duration"), "expected a duration >= 0");
        if (tr.hasExitTime && tr.exitTime < 0)
            return Fail(PointerChild(at, "exitTime"), "expected an exit time >= 0");
        if (auto conds = t.find("conditions"); conds != t.end()) {
            std::string cat = PointerChild(at, "conditions");
            if (!Expect(*conds, conds->is_array(), cat, "an array")) return false;
            for (size_t j = 0; j < conds->size(); ++j) {
                AnimatorCondition cond;
                if (!Condition((*conds)[j], PointerChild(cat, j), cond)) return false;
                tr.conditions.push_back(cond);
            }
        }
        // With neither, the transition would fire at the first check, as an empty condition list
        // holds. An empty "conditions" array counts as none.
        if (tr.conditions.empty() && !tr.hasExitTime)
            return Fail(at, "a transition needs conditions or an \"exitTime\"");
        out.push_back(std::move(tr));
    }
    return true;
}

// The parameter's type decides which modes are allowed, so the animator can later read the
// matching value without checking again.
bool Parser::Condition(const Json& c, const std::string& pointer, AnimatorCondition& out) {
    if (!Expect(c, c.is_object(), pointer, "an object")) return false;
    if (!Members(c, pointer, {"parameter", "mode", "value"})) return false;
    std::string name, mode;
    if (!Text(c, "parameter", pointer, name) || !Text(c, "mode", pointer, mode) ||
        !Number(c, "value", pointer, out.threshold))
        return false;
    out.parameter = c_.FindParameter(name);
    if (out.parameter < 0)
        return Fail(PointerChild(pointer, "parameter"), "no parameter named \"" + name + "\"");
    AnimatorParameterType type = c_.parameters[out.parameter].type;
    std::string modeAt = PointerChild(pointer, "mode");
    switch (type) {
    case AnimatorParameterType::Bool:
        // The mode must be spelled out for a bool; a missing one is empty and refused.
        if (mode != "true" && mode != "false")
            return Fail(modeAt, "expected \"true\" or \"false\" for a bool parameter");
        out.mode = mode == "true" ? ConditionMode::True : ConditionMode::False;
        return true;
    case AnimatorParameterType::Trigger:
        // A trigger has a single test, so its mode may be left out.
        if (!mode.empty() && mode != "set")
            return Fail(modeAt, "expected \"set\" (or no mode) for a trigger");
        out.mode = ConditionMode::Trigger;
        return true;
    case AnimatorParameterType::Int:
    case AnimatorParameterType::Float:
        // "equals" and "notEquals" are for ints only; on a float parameter they fall through to
        // the error.
        if (mode == "greater")
            out.mode = ConditionMode::Greater;
        else if (mode == "less")
            out.mode = ConditionMode::Less;
        else if (mode == "equals" && type == AnimatorParameterType::Int)
            out.mode = ConditionMode::Equals;
        else if (mode == "notEquals" && type == AnimatorParameterType::Int)
            out.mode = ConditionMode::NotEquals;
        else
            return Fail(modeAt, type == AnimatorParameterType::Int
                                    ? "expected \"greater\", \"less\", \"equals\" or \"notEquals\""
                                    : "expected \"greater\" or \"less\" for a float parameter");
        // The threshold was read above as an optional number, so a missing one has to be caught
        // here or it would silently keep its default.
        if (!c.contains("value")) return Fail(pointer, "missing member \"value\"");
        return true;
    }
    // Reached only if the type is none of the four listed.
    return false;
}

} // namespace

// A linear search for the first match, -1 if there is none. The parser uses it to resolve names
// and spot doubles, the animator for its calls by name.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Works like FindParameter. During parsing it sees the states added so far, which is why States
// adds them all before reading transitions.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> ParseAnimatorController(std::string_view json,
                                                                  const std::string& file,
                                                                  const std::string& assetsDir,
                                                                  LoadError& error) {
    // The temporary parser lives until the end of this statement, and so do the arguments it
    // refers to.
    return Parser(file, assetsDir, error).Controller(json);
}

std::shared_ptr<const AnimatorController>
LoadAnimatorController(const std::string& path, const std::string& assetsDir, LoadError& error) {
    // Kept for the life of the program, so animators that name the same file share one controller,
    // and a later change on disk is not picked up.
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    // The folder is part of the key, so the same path under two asset folders gives two entries.
    std::string full = assetsDir + "/" + path;
    if (auto it = cache.find(full); it != cache.end()) return it->second;
    std::string text, why;
    if (!ReadAssetText(assetsDir, path, text, why)) {
        error = {path, "", "cannot read the controller file: " + why};
        return nullptr;
    }
    auto controller = ParseAnimatorController(text, path, assetsDir, error);
    // Failures are not cached, so the next call reads the file again and fills in its own error.
    if (controller) cache[full] = controller;
    return controller;
}
