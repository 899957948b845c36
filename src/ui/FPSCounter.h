// The frame-rate counter: counts the frames of each run of frames that lasts
// at least a second and shows that count, once per such window.
#pragma once

#include "platform/ui/Text.h"

namespace Kestrel::UI {

class FPSCounter : public Behaviour {
public:
    Ref<Text> counterText; // designer-set

    void fields(FieldVisitor& v) override;

    // The measuring routine: one window after another, each starting with a
    // fresh count the frame after the last one ended.
    Routine Count();

protected:
    void OnStart() override;
};

} // namespace Kestrel::UI
