// One animated hint of the tutorial controller. Play shows the hint's own
// object, Stop hides it again, which also ends every routine the hint runs.
#pragma once

#include "platform/core/Behaviour.h"

namespace Kestrel::UI {

class TutorialItem : public Behaviour {
public:
    // Activates the hint's object. A hint played again while it still runs
    // first ends its routines, so one animation plays, not two fighting over
    // the same picture; derived hints start theirs after this.
    virtual void Play();
    // Deactivates the hint's object; its animated values stay where they are.
    virtual void Stop();

protected:
    // False, with a warning naming this hint and `field`, when a picture the
    // hint animates is missing: the hint then shows without moving.
    bool Requires(const RefBase& reference, const char* field) const;
};

} // namespace Kestrel::UI
