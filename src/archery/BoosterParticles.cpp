/*
 * Reacts to each accepted trigger entry on the gate with a sound and, for the first of a frame, a
 * new burst object.
 */
#include "archery/BoosterParticles.h"

#include "archery/ObjectTags.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

void BoosterParticles::fields(FieldVisitor& v) {
    v("particlesPref", particlesPref);
}

void BoosterParticles::OnTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    if (ObjectTags::IsArrow(o.tag) && checkedIds_.contains(o.GetInstanceID())) return;
    checkedArrows.emplace_back(o);
    checkedIds_.insert(o.GetInstanceID());
    const SceneObject* burst = particlesPref.get();
    if (burst && burstFrame_ != world().clock().frameCount) {
        burstFrame_ = world().clock().frameCount;
        Instantiate(*burst, &object());
    }
    // Outside the burst test: three arrows entering in one frame make one burst but three sound
    // calls.
    Audio::PlayEffect(SoundEffect::GatePass);
}
