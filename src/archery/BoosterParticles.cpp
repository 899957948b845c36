/*
 * Turns the gate's tag into an arrow kind and answers entries with a burst and a chime. Ink takes
 * its colour from Effect, so the colour follows the same tag as the kind. An arrow already
 * remembered ends OnTriggerEnter early, with neither burst nor chime.
 */
#include "archery/BoosterParticles.h"

#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

void BoosterParticles::fields(FieldVisitor& v) {
    v("particlesPref", particlesPref);
}

GateEffect BoosterParticles::Effect() const {
    GateEffect effect;
    // With neither tag, kind keeps GateEffect's default.
    if (object().CompareTag(ObjectTags::FireBooster)) effect.kind = ArrowKind::Fire;
    if (object().CompareTag(ObjectTags::IceBooster)) effect.kind = ArrowKind::Ice;
    return effect;
}

TextLabel* BoosterParticles::LabelText() const {
    return object().GetBehaviourInChildren<TextLabel>(true);
}

std::string BoosterParticles::Label() const {
    const TextLabel* label = LabelText();
    return label ? label->text : "";
}

Color BoosterParticles::Ink() const {
    const std::optional<ArrowKind> kind = Effect().kind;
    if (kind == ArrowKind::Fire) return Color::FromHex("#E8501C");
    if (kind == ArrowKind::Ice) return Color::FromHex("#1C7FE8");
    return ArrowGate::Ink();
}

void BoosterParticles::OnTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    if (ObjectTags::IsArrow(o.tag) && checkedArrows.Has(o)) return;
    checkedArrows.Remember(o);
    const SceneObject* burst = particlesPref.get();
    // Without a burst prefab only the burst is skipped; the chime has its own limit below.
    if (burst && burstFrame_ != world().clock().frameCount) {
        burstFrame_ = world().clock().frameCount;
        Instantiate(*burst, &object());
    }
    // One chime a second, as a multiplier gate taps: not one for every arrow of a volley.
    const double now = world().clock().time;
    // The negative start value lets the first entry chime at once. After a chime at 2.0 s, an
    // entry at 2.9 is silent and one at 3.0 sounds; the 1e-9 absorbs rounding in the subtraction.
    if (chimedAt_ < 0 || now - chimedAt_ + 1e-9 >= kChimePause) {
        chimedAt_ = now;
        Audio::PlayEffect(SoundEffect::GatePass);
    }
}
