#include "archery/BoosterCollisionDetection.h"

#include "platform/physics/Physics.h"

namespace {

constexpr const char* kMultiplierTag = "Multiplier";

} // namespace

void BoosterCollisionDetection::fields(FieldVisitor& v) {
    v("originalScale", originalScale);
}

void BoosterCollisionDetection::OnCreate() {
    trjRend = object().GetBehaviourInParent<TrajectoryRenderer>(true);
}

void BoosterCollisionDetection::OnTriggerEnter(Collider& other) {
    if (!other.object().CompareTag(kMultiplierTag)) return;
    inGate_ = true;
    ScaleMarkers(Vector3(kSwollen, kSwollen, kSwollen));
}

void BoosterCollisionDetection::OnTriggerExit(Collider& other) {
    if (!other.object().CompareTag(kMultiplierTag)) return;
    inGate_ = false;
    ScaleMarkers(originalScale);
}

// A marker hidden while inside a gate gets no exit of its own: its leaving
// the gate this way counts as one, so the markers do not stay swollen.
void BoosterCollisionDetection::OnDisable() {
    if (!inGate_) return;
    inGate_ = false;
    ScaleMarkers(originalScale);
}

void BoosterCollisionDetection::ScaleMarkers(Vector3 scale) {
    if (TrajectoryRenderer* preview = trjRend.get())
        for (const Ref<SceneObject>& marker : preview->spheres)
            if (SceneObject* o = marker.get()) o->SetLocalScale(scale);
}
