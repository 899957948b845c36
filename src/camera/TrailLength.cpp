/*
 * Caps the length of trails by shortening their lifetime as the object speeds up. The start step
 * records the designed times, and the late step derives new ones from the distance moved since the
 * previous frame.
 */
#include "camera/TrailLength.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>

void TrailLength::fields(FieldVisitor& v) {
    v("maxLength", maxLength);
}

void TrailLength::OnStart() {
    if (!(maxLength > 0)) {
        Log::Error("TrailLength on '" + object().name + "': maxLength must be positive; using 1.5",
                   this);
        maxLength = 1.5f;
    }
    for (TrailRenderer* trail : object().GetBehavioursInChildren<TrailRenderer>(true))
        trails_.push_back({trail, trail->time});
    // Without this the first late update would measure speed from the default position.
    lastPosition_ = object().position();
}

void TrailLength::OnLateUpdate() {
    const Vector3 position = object().position();
    const float dt = Time::deltaTime();
    const float speed = dt > 0 ? Vector3::Distance(position, lastPosition_) / dt : 0;
    lastPosition_ = position;
    // At maxLength 1.5 and speed 10 the cap is 0.15 s, so a designed 0.5 s becomes 0.15 and a
    // designed 0.1 stays. At rest the designed time returns, which also avoids dividing by zero.
    for (Limited& l : trails_)
        if (TrailRenderer* trail = l.trail.get())
            trail->time = speed > 0 ? std::min(l.designedTime, maxLength / speed) : l.designedTime;
}
