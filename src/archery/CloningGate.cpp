/*
 * Takes an arrow that enters the gate's trigger through one pass: it is remembered, a burst may be
 * made, its clones are made, and a tap and sound may follow. `checkedArrows` ties the steps
 * together: OnTriggerEnter reads and fills it, Spawn hands it to the cloner, and OnUpdate empties
 * it once the volley is over. Effect() says how many arrows come out.
 */
#include "archery/CloningGate.h"

#include "archery/ArrowCloner.h"
#include "archery/ArrowManager.h"
#include "archery/BoosterManager.h"
#include "arena/PlatformManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"

#include <string>

namespace {

constexpr float kTapPause = 1;

bool AtFinish() {
    PlatformManager* platforms = PlatformManager::instance.get();
    return platforms && platforms->isFinish;
}

} // namespace

void CloningGate::fields(FieldVisitor& v) {
    v("arrowPref", arrowPref);
    v("arrowHolder", arrowHolder);
    v("particlesPref", particlesPref);
}

void CloningGate::OnStart() {
    BoosterManager* manager = object().GetBehaviourInParent<BoosterManager>(true);
    // At the finish, or with no BoosterManager above it, the gate holds its own bursts.
    boosterHolder = AtFinish() || !manager ? &object() : &manager->object();
}

void CloningGate::OnUpdate() {
    ArrowManager* supply = ArrowManager::instance.get();
    if (!supply || !supply->isArrowShoot) checkedArrows.Forget();
}

void CloningGate::OnTriggerEnter(Collider& other) {
    SceneObject& arrow = other.object();
    if (!ObjectTags::IsArrow(arrow.tag) || checkedArrows.Has(arrow)) return;
    // Remembered before anything else, so a second entry by the same arrow in this volley stops at
    // the test above.
    checkedArrows.Remember(arrow);
    // Bursts stand at the gate itself, so those of arrows entering in one frame
    // would lie one on another: a volley through a gate gets one a frame.
    if (!AtFinish() && burstFrame_ != world().clock().frameCount) {
        burstFrame_ = world().clock().frameCount;
        CreateParticles();
    }
    StartRoutine(Spawn(arrowPref, arrow, arrow.position(), arrow.rotation()));
    // The pass sound shares the flag with the tap, so arrows entering within a second of the last
    // tap make neither.
    if (isViabrate) {
        StartRoutine(Timer());
        Haptics::Light();
        Audio::PlayEffect(SoundEffect::GatePass, GatePassPitch(Effect().arrows));
    }
}

Routine CloningGate::Spawn(Ref<PoolObject> arrowPref, Ref<SceneObject> arrowObject,
                           Vector3 position, Quaternion rotation) {
    ArrowManager* supply = ArrowManager::instance.get();
    SceneObject* holder = arrowHolder ? arrowHolder.get()
                          : supply    ? supply->arrowHolderObject.get()
                                      : nullptr;
    const GateEffect effect = Effect();
    const int made =
        CloneArrows({effect, arrowPref, holder, arrowObject, position, rotation}, checkedArrows);
    // The arrow itself is one of effect.arrows: a gate of 3 expects 2 clones, so made = 1 warns,
    // and only once per gate.
    if (made < effect.arrows - 1 && !warnedNoPool_) {
        Log::Warning(type().name + " on '" + object().name + "': " + std::to_string(made) + " of " +
                         std::to_string(effect.arrows - 1) +
                         " clones made; the pool of arrowPref has no more arrows to give",
                     this);
        warnedNoPool_ = true;
    }
    co_await NextFrame();
}

Routine CloningGate::Timer() {
    isViabrate = false;
    co_await Wait(kTapPause);
    isViabrate = true;
}

void CloningGate::CreateParticles() {
    const SceneObject* burst = particlesPref.get();
    if (!burst) return;
    SceneObject* copy = Instantiate(*burst, &object());
    copy->SetParent(boosterHolder ? boosterHolder.get() : &object(), true);
}
