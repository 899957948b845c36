// Keeps its object for development builds: in a release build the object is
// switched off when it is created (the frame-rate counter is one).
#pragma once

#include "platform/core/Behaviour.h"

namespace Kestrel::UI {

class DevelopmentOnly : public Behaviour {
protected:
    void OnCreate() override;
};

} // namespace Kestrel::UI
