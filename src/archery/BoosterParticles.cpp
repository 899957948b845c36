#include "archery/BoosterParticles.h"

#include "archery/ObjectTags.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

#include <algorithm>

void BoosterParticles::fields(FieldVisitor& v) {
    v("particlesPref", particlesPref);
}

void BoosterParticles::OnTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    bool seen = std::find(checkedArrows.begin(), checkedArrows.end(), &o) != checkedArrows.end();
    if (ObjectTags::IsArrow(o.tag) && seen) return;
    checkedArrows.emplace_back(o);
    if (const SceneObject* burst = particlesPref.get()) Instantiate(*burst, &object());
    Audio::PlayEffect(SoundEffect::GatePass);
}
