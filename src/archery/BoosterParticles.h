// A fire or ice gate: every arrow crossing it takes the gate's kind, told by
// the gate's tag (FireBooster, IceBooster). A burst when something passes:
// once per arrow object for the whole level, at every entry for anything
// else, and at most one a frame (those of one frame would stand one on
// another at the gate). Its chime sounds at most once a second.
#pragma once

#include "archery/ArrowGate.h"
#include "archery/ArrowMemory.h"
#include "platform/core/SceneObject.h"

#include <cstdint>

class BoosterParticles : public ArrowGate {
public:
    Ref<SceneObject> particlesPref; // the burst, made a child of the gate
    ArrowMemory checkedArrows;      // arrows that have burst here; never emptied

    void fields(FieldVisitor& v) override;

    GateEffect Effect() const override;
    // The text of its label ("FIRE", "ICE").
    std::string Label() const override;
    TextLabel* LabelText() const override;
    Color Ink() const override;

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    int64_t burstFrame_ = -1;                // the frame of the last burst
    static constexpr double kChimePause = 1; // seconds between chimes
    double chimedAt_ = -1;                   // game time of the last chime
};
