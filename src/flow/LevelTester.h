// A stand-in for gameplay and end screens: W wins the running level and L
// loses it; `advanceDelay` seconds after the end the next level (after a win)
// or the same level again (after a loss) starts loading.
#pragma once

#include "platform/core/Behaviour.h"

class LevelTester : public Behaviour {
public:
    bool advanceAfterEnd = true; // designer-set: off once end screens lead on
    float advanceDelay = 1;      // designer-set, seconds

    void fields(FieldVisitor& v) override {
        v("advanceAfterEnd", advanceAfterEnd);
        v("advanceDelay", advanceDelay);
    }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void End(bool playerWin);
    Routine Advance(bool playerWin);

    bool levelRunning_ = false; // between a level's load and its end
};
