/*
 * Passes each switch on to the glow object's active state, looking its handle up on every call.
 */
#include "kit/NeaonActivator.h"

void NeaonActivator::fields(FieldVisitor& v) {
    Behaviour::fields(v);
    v("_neonObject", _neonObject);
}

void NeaonActivator::Activate() {
    if (SceneObject* o = _neonObject.get()) o->SetActive(true);
}

void NeaonActivator::Deactivate() {
    if (SceneObject* o = _neonObject.get()) o->SetActive(false);
}
