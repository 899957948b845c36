/*
 * Turns one arrow entering the gate's trigger into a group of them. OnTriggerEnter drops objects
 * that are not arrows or are already marked, marks the rest through Check and starts Spawn, which
 * takes clones from the pool, marks them too and gives them the kind of the original. OnUpdate
 * wipes the marks whenever no volley is in flight, so the next volley is multiplied afresh. Sound
 * and haptic tap share one flag, which Timer lowers for a while.
 */
#include "archery/MultiplyArrow.h"

#include "archery/Arrow.h"
#include "archery/ArrowHolder.h"
#include "archery/ArrowManager.h"
#include "archery/BoosterManager.h"
#include "archery/ObjectTags.h"
#include "arena/PlatformManager.h"
#include "kit/PoolManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kScatter = 3; // clones start within this many units in world x and y
constexpr float kTapPause = 1;

bool AtFinish() {
    PlatformManager* platforms = PlatformManager::instance.get();
    return platforms && platforms->isFinish;
}

} // namespace

void MultiplyArrow::fields(FieldVisitor& v) {
    v("arrowPref", arrowPref);
    v("arrowHolder", arrowHolder);
    v("particlesPref", particlesPref);
    v("multiplier", multiplier);
    v("multiplierText", multiplierText);
}

void MultiplyArrow::OnStart() {
    if (TextLabel* label = multiplierText.get()) label->SetText("x" + std::to_string(multiplier));
    if (ParticleSystem* particles = object().GetBehaviourInChildren<ParticleSystem>(true)) {
        glow = &particles->object();
        glow->SetActive(false);
    }
    BoosterManager* manager = object().GetBehaviourInParent<BoosterManager>(true);
    // Chosen once, at start: normally bursts go under the BoosterManager's object, but at the
    // finish, or without a manager above, they stay under the gate.
    boosterHolder = AtFinish() || !manager ? &object() : &manager->object();
}

void MultiplyArrow::OnEnable() {
    turnOffGlow();
}

void MultiplyArrow::OnUpdate() {
    ArrowManager* supply = ArrowManager::instance.get();
    if (!supply || !supply->isArrowShoot) {
        checkedArrows.clear();
        checkedIds_.clear();
    }
}

void MultiplyArrow::OnTriggerEnter(Collider& other) {
    SceneObject& arrow = other.object();
    if (!ObjectTags::IsArrow(arrow.tag) || checkedIds_.contains(arrow.GetInstanceID())) return;
    // Marked before Spawn starts, so a second entry of the same arrow stops at the test above and
    // makes no further clones.
    Check(arrow);
    // Bursts stand at the gate itself, so those of arrows entering in one frame
    // would lie one on another: a volley through a gate gets one a frame.
    if (!AtFinish() && burstFrame_ != world().clock().frameCount) {
        burstFrame_ = world().clock().frameCount;
        CreateParticles();
    }
    StartRoutine(Spawn(arrowPref, arrow, arrow.position(), arrow.rotation()));
    if (isViabrate) {
        StartRoutine(Timer());
        Haptics::Light();
        Audio::PlayEffect(SoundEffect::GatePass, GatePassPitch(multiplier));
    }
}

Routine MultiplyArrow::Spawn(Ref<PoolObject> arrowPref, Ref<SceneObject> arrowObject,
                             Vector3 position, Quaternion rotation) {
    ArrowManager* supply = ArrowManager::instance.get();
    SceneObject* holder = arrowHolder ? arrowHolder.get()
                          : supply    ? supply->arrowHolderObject.get()
                                      : nullptr;
    PoolManager* pool = PoolManager::Instance();
    // The original counts as one of the group: a multiplier of 3 makes two clones, while 1, 0 or a
    // negative number makes none.
    for (int i = 0; i < multiplier - 1; ++i) {
        float dx = Random::Range(-kScatter, kScatter);
        float dy = Random::Range(-kScatter, kScatter);
        PoolObject* copy =
            pool ? pool->ReuseObject(arrowPref, position + Vector3(dx, dy, 0), rotation) : nullptr;
        if (!copy) {
            if (!warnedNoPool_)
                Log::Warning("MultiplyArrow on '" + object().name +
                                 "': no live arrow in the pool of arrowPref; no clones made",
                             this);
            // The flag limits the warning to one per gate; the break gives up the remaining clones
            // of this arrow only, and the next arrow asks the pool again.
            warnedNoPool_ = true;
            break;
        }
        SceneObject& clone = copy->object();
        clone.SetParent(holder, true);
        Arrow* cloneArrow = clone.GetBehaviour<Arrow>();
        if (cloneArrow) cloneArrow->Multiply(arrowObject);
        // Clones appear close to the gate and can enter its trigger themselves. Without the mark
        // each would be multiplied again, and its clones in turn.
        Check(clone);
        if (supply && supply->arrowHolder) supply->arrowHolder->arrows.emplace_back(clone);
        if (!cloneArrow) continue;
        // The kind follows the original's tag at this moment; if the original is gone, the clone
        // becomes a normal arrow.
        const SceneObject* origin = arrowObject.get();
        if (!origin || origin->CompareTag(ObjectTags::Arrow))
            cloneArrow->SetNormal();
        else if (origin->CompareTag(ObjectTags::FireArrow))
            cloneArrow->SetArrowOnFire();
        else if (origin->CompareTag(ObjectTags::IceArrow))
            cloneArrow->SetArrowOnIce();
    }
    co_await NextFrame();
}

void MultiplyArrow::Check(const SceneObject& arrow) {
    checkedArrows.emplace_back(arrow);
    checkedIds_.insert(arrow.GetInstanceID());
}

Routine MultiplyArrow::Timer() {
    isViabrate = false;
    co_await Wait(kTapPause);
    isViabrate = true;
}

void MultiplyArrow::CreateParticles() {
    const SceneObject* burst = particlesPref.get();
    if (!burst) return;
    SceneObject* copy = Instantiate(*burst, &object());
    // Falls back to the gate when the holder is unset or no longer exists.
    copy->SetParent(boosterHolder ? boosterHolder.get() : &object(), true);
}

void MultiplyArrow::turnOffGlow() {
    if (SceneObject* g = glow.get()) g->SetActive(false);
}

void MultiplyArrow::DestroyMultiplier() {
    if (const SceneObject* burst = particlesPref.get())
        Instantiate(*burst, object().position(), Quaternion::identity());
    Destroy(object());
}
