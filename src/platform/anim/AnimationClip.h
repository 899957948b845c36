// Key-framed clips: curves that move, turn and scale the animated object and
// its named descendants, and events at given times. Clips are read from the
// controller file (see AnimatorController.h) and shared by every animator that
// plays them.
#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

#include <string>
#include <vector>

enum class CurveProperty { Position, Rotation, Scale };
enum class CurveInterpolation { Linear, Smooth };

// One animated transform property of one object: the controller's bindings are
// the distinct (path, property) pairs of all its clips.
struct CurveBinding {
    int path = 0; // index into AnimatorController::paths
    CurveProperty property = CurveProperty::Position;
};

// Keys sorted by time; position and scale keys use `vectors`, rotation keys `rotations`.
struct ClipCurve {
    int binding = 0;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<float> times;
    std::vector<Vector3> vectors;
    std::vector<Quaternion> rotations;

    Vector3 SampleVector(float t) const;
    Quaternion SampleRotation(float t) const;
};

// Calls `function` with `message` on the animated object when the clip passes `time`.
struct ClipEvent {
    float time = 0;
    std::string function;
    std::string message;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events; // sorted by time

    // Clip-local time in [0, length] for `t` seconds of play (wrapped when looping).
    float LocalTime(double t) const;
    // Appends the events passed while play moved from `from` to `to` seconds (either
    // direction), in the order they were passed, once per pass; `includeFrom` also
    // counts an event exactly at `from` (the first step after entering the clip).
    void CollectEvents(double from, double to, bool includeFrom,
                       std::vector<const ClipEvent*>& out) const;
};
