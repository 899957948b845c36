/*
 * Builds a sequence holding a single rotation tween from the field values as they stand at
 * creation.
 */
#include "kit/ObjectRotateControl.h"

#include "platform/core/SceneObject.h"

void ObjectRotateControl::fields(FieldVisitor& v) {
    Behaviour::fields(v);
    v("_isLoop", _isLoop);
    v("_rotateEaseType", _rotateEaseType);
    v("_rotateValue", _rotateValue);
    v("_rotateSpeed", _rotateSpeed);
}

void ObjectRotateControl::OnCreate() {
    _rotateSequence = Sequence::Create();
    _rotateSequence.SetTarget(object());
    _rotateSequence.Append(
        Tweens::BlendableRotateBy(object(), _rotateValue, _rotateSpeed, RotateMode::FastBeyond360)
            .SetEase(_rotateEaseType));
    // A loop count of -1 repeats the turn without end; otherwise the sequence plays it once.
    if (_isLoop) _rotateSequence.SetLoops(-1);
}
