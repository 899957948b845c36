#include "archery/BoosterCollisionDetection.h"

#include "archery/ArrowGate.h"
#include "platform/physics/Physics.h"

namespace {

// The markers swell inside the gates the preview lights.
bool GlowingGate(const Collider& other) {
    const ArrowGate* gate = ArrowGate::Of(other.object());
    return gate && gate->Glow();
}

} // namespace

void BoosterCollisionDetection::fields(FieldVisitor& v) {
    v("originalScale", originalScale);
    v("swollenScale", swollenScale);
    v("swollenColor", swollenColor);
}

void BoosterCollisionDetection::OnCreate() {
    trjRend = object().GetBehaviourInParent<TrajectoryRenderer>(true);
    for (MeshRenderer* r : object().GetBehavioursInChildren<MeshRenderer>(true)) {
        // The two lists are filled in pairs and must keep the same length and order, since Tint
        // finds a renderer's own colour by its index.
        renderers_.push_back(Ref<MeshRenderer>(r));
        ownColors_.push_back(r->material().color);
    }
}

void BoosterCollisionDetection::OnTriggerEnter(Collider& other) {
    if (!GlowingGate(other)) return;
    inGate_ = true;
    ScaleMarkers(swollenScale, true);
}

void BoosterCollisionDetection::OnTriggerExit(Collider& other) {
    if (!GlowingGate(other)) return;
    inGate_ = false;
    ScaleMarkers(originalScale, false);
}

// A marker hidden while inside a gate gets no exit of its own: its leaving
// the gate this way counts as one, so the markers do not stay swollen.
void BoosterCollisionDetection::OnDisable() {
    if (!inGate_) return;
    inGate_ = false;
    ScaleMarkers(originalScale, false);
}

void BoosterCollisionDetection::ScaleMarkers(Vector3 scale, bool swollen) {
    // With no TrajectoryRenderer above the marker there is no list to walk, and nothing changes.
    TrajectoryRenderer* preview = trjRend.get();
    if (!preview) return;
    for (const Ref<SceneObject>& marker : preview->spheres) {
        SceneObject* o = marker.get();
        if (!o) continue;
        o->SetLocalScale(scale);
        // The colour passed is that of the marker that met the gate, while going back uses the
        // colours each marker stored for itself.
        if (BoosterCollisionDetection* d = o->GetBehaviour<BoosterCollisionDetection>())
            d->Tint(swollenColor, swollen);
    }
}

void BoosterCollisionDetection::Tint(Color c, bool swollen) {
    for (size_t i = 0; i < renderers_.size(); ++i)
        if (MeshRenderer* r = renderers_[i].get()) r->SetColor(swollen ? c : ownColors_[i]);
}
