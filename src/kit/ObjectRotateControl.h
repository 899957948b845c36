// Keeps its object turning: one relative turn by `_rotateValue` per
// `_rotateSpeed` seconds, once or for ever, made on creation.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

class ObjectRotateControl : public Behaviour {
public:
    bool _isLoop = false;                // repeat the turn without end
    Ease _rotateEaseType = Ease::Linear; // easing of one turn
    Vector3 _rotateValue;                // Euler degrees added by one turn
    float _rotateSpeed = 1;              // seconds of one turn
    Sequence _rotateSequence;            // the running turn; ends with the object

    void fields(FieldVisitor& v) override;

protected:
    void OnCreate() override;
};
