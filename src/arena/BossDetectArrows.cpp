/*
 * Turns each arrow collision into one lost health point, a sound, a hit effect and a recoloured
 * blink.
 */
#include "arena/BossDetectArrows.h"

#include "archery/ObjectTags.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

void BossDetectArrows::fields(FieldVisitor& v) {
    v("boss", boss);
    v("bossHitParticlesPref", bossHitParticlesPref);
}

void BossDetectArrows::OnCollisionEnter(const Collision& collision) {
    SceneObject* arrow = collision.object;
    if (!arrow || !ObjectTags::IsArrow(arrow->tag)) return;
    // The point comes off before the percentage is taken below, so the stage colour already counts
    // this hit: 100 of 100 becomes 99 percent.
    if (Boss* target = Boss::instance.get()) target->health -= 1;
    Audio::PlayEffect(SoundEffect::BossHit, 1, 0.06f);
    if (bossHitParticlesPref) {
        SceneObject* hit =
            Instantiate(*bossHitParticlesPref, arrow->position(), Quaternion::identity());
        hit->SetLocalScale({10, 10, 10});
    }
    if (Boss* b = boss.get()) {
        // ColorChange must precede Blink, which ends on the blinkEndCol set here.
        b->ColorChange(b->CountPercent(b->maxHealth, b->health));
        b->Blink();
    }
}
