// How an interpolation routine runs: delay, ping-pong, repetition, pause and
// the curve from elapsed fraction to factor. Shared read-only between routines.
#pragma once

#include "kit/Curves.h"

#include <memory>

namespace CoroutineTemplate {

// A new straight line from (0, 0) to (1, 1).
Curve LinearCurve();
// A new curve from (0, 0) to (1, 1) with flat ends: 3k² − 2k³.
Curve EaseInOutCurve();

struct Settings {
    bool invokeOnceBeforeDelay = false; // deliver the start value once before the delay
    float delay = 0;                    // seconds before the first pass only
    bool pingPong = false;              // each pass runs forward, then back
    bool repeat = false;                // start a new pass after each, without end
    float interval = 0;                 // pause after each pass, after onEnd
    Curve curve = LinearCurve();        // elapsed fraction -> factor

    Settings() = default;
    // A curve without keys stands for the linear curve.
    Settings(bool invokeOnceBeforeDelay, float delay = 0, bool pingPong = false,
             bool repeat = false, float interval = 0, Curve curve = {});
};

// Settings shared by the routines that read them; empty means the defaults.
using SettingsRef = std::shared_ptr<const Settings>;

} // namespace CoroutineTemplate
