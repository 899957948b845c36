/*
 * Schedules the object's destruction on enabling, with the delay exposed as a field.
 */
#include "kit/AutoDestroy.h"

#include "platform/core/World.h"

void AutoDestroy::fields(FieldVisitor& v) {
    Behaviour::fields(v);
    v("sec", sec);
}

void AutoDestroy::OnEnable() {
    Destroy(object(), sec);
}
