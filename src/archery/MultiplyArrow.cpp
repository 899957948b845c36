/*
 * Adds to the cloning gate a label written from the multiplier, a particle glow that is switched
 * off at the start and on each enabling, and a way to remove the gate with a burst.
 */
#include "archery/MultiplyArrow.h"

#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"

void MultiplyArrow::fields(FieldVisitor& v) {
    CloningGate::fields(v);
    v("multiplier", multiplier);
    v("multiplierText", multiplierText);
}

void MultiplyArrow::OnStart() {
    if (TextLabel* label = multiplierText.get()) label->SetText(Label());
    if (ParticleSystem* particles = object().GetBehaviourInChildren<ParticleSystem>(true)) {
        glow = &particles->object();
        glow->SetActive(false);
    }
    CloningGate::OnStart();
}

void MultiplyArrow::OnEnable() {
    // Does nothing until OnStart has found the glow.
    turnOffGlow();
}

void MultiplyArrow::turnOffGlow() {
    if (SceneObject* g = glow.get()) g->SetActive(false);
}

void MultiplyArrow::DestroyMultiplier() {
    if (const SceneObject* burst = particlesPref.get())
        Instantiate(*burst, object().position(), Quaternion::identity());
    Destroy(object());
}
