// Behaviours that take the "AlertObservers" events of the clips played on
// their object derive from this as well as from Behaviour.
#pragma once

#include <string>

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void AlertObservers(const std::string& message) = 0;
};
