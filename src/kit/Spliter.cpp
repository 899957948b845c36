/*
 * Exposes the label's look as fields and, on each update, detaches children from last to first
 * until the count reaches zero.
 */
#include "kit/Spliter.h"

#include "platform/core/SceneObject.h"

void Spliter::fields(FieldVisitor& v) {
    Behaviour::fields(v);
    v("textColor", textColor);
    v("backgroundColor", backgroundColor);
    v("textAlignment", textAlignment);
    v("extend", extend);
}

void Spliter::OnUpdate() {
    SceneObject& self = object();
    while (self.childCount() > 0)
        self.GetChild(self.childCount() - 1)->SetParent(nullptr);
}
