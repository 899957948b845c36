#include "archery/Arrow.h"

#include "LevelBounds.h"
#include "archery/ArrowGate.h"
#include "archery/ArrowHolder.h"
#include "archery/ArrowManager.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "arena/ScoreManager.h"
#include "camera/CameraArrowsFollow.h"
#include "kit/CoroutineTemplateWait.h"
#include "kit/PoolObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace {

void GameOverCheck() {
    if (ScoreManager* score = ScoreManager::instance.get()) score->GameOverCheck();
}

// An arrow this far below the start or aside has missed everything a level can
// hold (its positions keep within the level bounds) and will never land.
constexpr float kFallOutDepth = -50;

bool OutOfLevel(Vector3 p) {
    return p.y < kFallOutDepth || std::fabs(p.x) > LevelBounds::kMaxCoordinate ||
           std::fabs(p.z) > LevelBounds::kMaxCoordinate;
}

} // namespace

void Arrow::fields(FieldVisitor& v) {
    v("standartArrow", standartArrow);
    v("fireArrow", fireArrow);
    v("iceArrow", iceArrow);
    v("groundHitPref", groundHitPref);
    v("obstacleHitPref", obstacleHitPref);
}

void Arrow::OnCreate() {
    trailRenderer = object().GetBehaviourInChildren<TrailRenderer>(true);
    // Remembered because ShortenTrail overwrites the trail's time; GoIdle puts this value back.
    if (TrailRenderer* trail = trailRenderer.get()) trailTime_ = trail->time;
    box_ = object().GetBehaviour<BoxCollider>();
}

void Arrow::OnStart() {
    hasLanded = false;
}

void Arrow::OnUpdate() {
    if (Rigidbody* body = rb.get()) {
        Vector3 v = body->velocity();
        if (v.sqrMagnitude() >= 1e-10f) object().SetRotation(Quaternion::LookRotation(v));
    }
    // Fallen out of the level: it lands where it is, so the shot is over.
    if (rb && !hasLanded && OutOfLevel(object().position())) {
        Land();
        ReturnToPool();
        GameOverCheck();
    }
    ArrowManager* supply = ArrowManager::instance.get();
    if (hasLanded && supply && supply->isArrowCharged) ReturnToPool();
    if (PlayerMove* move = PlayerMove::instance.get(); move && move->isPlayerMoving) ReturnToPool();
}

void Arrow::AddRigidbody() {
    if (!rb) rb = object().AddBehaviour<Rigidbody>();
}

void Arrow::DestroyRigidbody() {
    if (Rigidbody* body = object().GetBehaviour<Rigidbody>()) {
        // Disabled at once so that a body added again in this frame is the only one.
        body->SetEnabled(false);
        Destroy(*body);
    }
    // Cleared at once, although the destruction comes later, so that AddRigidbody makes a new body
    // instead of keeping the dying one.
    rb = nullptr;
}

void Arrow::Shoot(float power) {
    AddRigidbody();
    rb->AddForce(object().forward() * power, ForceMode::VelocityChange);
    // A shot costs one arrow here; Multiply leaves the count alone, so clones are free.
    // ArrowManager::ShootArrow reads the lowered count right after this call.
    if (ArrowManager* supply = ArrowManager::instance.get()) supply->arrowsAmount -= 1;
    // A hit on the boss switches the trail off and GoIdle does not switch it on again, so a reused
    // arrow gets it back here.
    if (TrailRenderer* trail = trailRenderer.get()) trail->SetEnabled(true);
}

void Arrow::Multiply(Ref<SceneObject> originArrow) {
    AddRigidbody();
    Vector3 velocity;
    if (SceneObject* origin = originArrow.get()) {
        Arrow* a = origin->GetBehaviour<Arrow>();
        Rigidbody* body = a && a->rb ? a->rb.get() : origin->GetBehaviour<Rigidbody>();
        if (body) velocity = body->velocity();
    }
    rb->SetVelocity(velocity);
    // A clone flies with the glow and trail of a shot arrow, which its pooled
    // copy may never have shown, so the eye can follow each clone.
    if (TrailRenderer* trail = trailRenderer.get()) {
        trail->object().SetActive(true);
        trail->SetEnabled(true);
    }
}

SceneObject* Arrow::Become(const char* tag, SceneObject* look) {
    object().tag = tag;
    for (const Ref<SceneObject>& each : {standartArrow, fireArrow, iceArrow})
        if (SceneObject* o = each.get()) o->SetActive(o == look);
    return &object();
}

SceneObject* Arrow::SetArrowOnFire() {
    return Become("FireArrow", fireArrow.get());
}

SceneObject* Arrow::SetArrowOnIce() {
    return Become("IceArrow", iceArrow.get());
}

SceneObject* Arrow::SetNormal() {
    return Become("Arrow", standartArrow.get());
}

SceneObject* Arrow::SetKind(ArrowKind kind) {
    switch (kind) {
    case ArrowKind::Fire:
        return SetArrowOnFire();
    case ArrowKind::Ice:
        return SetArrowOnIce();
    case ArrowKind::Normal:
        break;
    }
    return SetNormal();
}

void Arrow::LeaveHolderList() {
    ArrowManager* supply = ArrowManager::instance.get();
    if (!supply) return;
    // Removal comes before the refresh below; the other way round, the last arrow to leave would
    // still be counted and the flag would stay false.
    supply->RemoveFromHolderList(object());
    if (ArrowHolder* holder = supply->arrowHolder.get())
        supply->isArrowHolderEmpty = holder->CheckIsHolderEmpty();
}

void Arrow::Land() {
    LeaveHolderList();
    if (Rigidbody* body = rb.get()) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        // The flag needs no undoing on reuse, since GoIdle discards this body and the next launch
        // adds another.
        body->isKinematic = true;
    }
    hasLanded = true;
}

void Arrow::OnTriggerEnter(Collider& other) {
    const SceneObject& o = other.object();
    if (o.CompareTag("Enemy")) LeaveHolderList();
    // A gate that gives its kind gives it at every entry (a gate sits on its volume).
    if (const ArrowGate* gate = o.GetBehaviour<ArrowGate>())
        if (const std::optional<ArrowKind> kind = gate->Effect().kind) SetKind(*kind);
}

void Arrow::OnCollisionEnter(const Collision& collision) {
    SceneObject* hit = collision.object;
    if (!hit) return;
    if (hit->CompareTag("Ground")) {
        // The effect has to come before Land, because PlayImpact refuses an arrow that has already
        // landed. No return is requested in this branch; OnUpdate does that later.
        PlayImpact(groundHitPref, collision);
        Land();
        GameOverCheck();
    }
    if (hit->CompareTag("Boss")) {
        Land();
        // Sticks in the boss and moves with it.
        object().SetParent(hit, true);
        // An arrow riding on the boss must not go on colliding; GoIdle enables the box again.
        if (BoxCollider* box = box_.get()) box->SetEnabled(false);
        if (TrailRenderer* trail = trailRenderer.get()) trail->SetEnabled(false);
        ReturnToPool();
        // The landing check, as on the ground: a last arrow spent on the boss
        // while platform enemies still stand loses the level; without it that
        // level would wait for ever (the per-frame checks need cleared
        // platforms or the finish phase).
        GameOverCheck();
    }
    if (hit->CompareTag("Obstacle")) {
        PlayImpact(obstacleHitPref, collision);
        // Bounces on under physics until it goes back.
        PlatformManager* platforms = PlatformManager::instance.get();
        if (platforms && platforms->isFinish)
            if (CameraArrowsFollow* cam = CameraArrowsFollow::instance.get())
                cam->DisableArrowFollowCamera();
        GameOverCheck();
        LeaveHolderList();
        // Set after PlayImpact, so this strike shows its effect while later hits of the bouncing
        // arrow show none.
        hasLanded = true;
        ReturnToPool();
    }
}

void Arrow::ShortenTrail(float seconds) {
    // Taking the smaller value means a call can shorten the trail but not lengthen it: 0.5 and
    // then 0.8 leaves 0.5.
    if (TrailRenderer* trail = trailRenderer.get()) trail->time = std::min(trail->time, seconds);
}

void Arrow::PlayImpact(const Ref<SceneObject>& effect, const Collision& collision) {
    // Tested before the budget, so an arrow that would show nothing does not use up one of the
    // frame's effects. Without a supply there is no limit.
    if (!effect || hasLanded) return;
    ArrowManager* supply = ArrowManager::instance.get();
    if (supply && !supply->TakeImpactEffect()) return;
    Instantiate(*effect, collision.point, Quaternion::identity());
}

// Repeated requests while one is pending change nothing: the first one counts,
// and going idle (inactive) ends it with every other routine of the arrow.
void Arrow::ReturnToPool() {
    // Requests at 0 and 4 seconds send the arrow back at 10, not 14. Once a wait has finished, a
    // new request starts another.
    if (return_ && return_->Coroutine().running()) return;
    return_ = CoroutineTemplate::WaitAndDoCoroutine(*this, kReturnDelay, [this] {
        // Looked up when the wait ends, so the arrow goes under the pool holder known at that
        // moment. With no supply, GoIdle receives null and falls back on the arrow's own
        // PoolObject.
        ArrowManager* supply = ArrowManager::instance.get();
        GoIdle(supply ? supply->poolParent.get() : nullptr);
    });
}

void Arrow::GoIdle(SceneObject* poolParent) {
    if (!poolParent)
        if (PoolObject* pooled = object().GetBehaviour<PoolObject>())
            poolParent = pooled->poolParent.get();
    if (BoxCollider* box = box_.get()) box->SetEnabled(true);
    object().SetParent(poolParent, true);
    SetNormal();
    DestroyRigidbody();
    // If this stayed true, the next use would ask for its return as soon as the arrow was nocked,
    // because OnUpdate tests it together with isArrowCharged.
    hasLanded = false;
    // A reused arrow starts its trail afresh, not from where it was last seen.
    if (TrailRenderer* trail = trailRenderer.get()) {
        trail->Clear();
        trail->time = trailTime_;
    }
    object().SetActive(false);
}
