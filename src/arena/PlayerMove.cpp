#include "arena/PlayerMove.h"

#include "archery/ArrowManager.h"
#include "archery/Bow.h"
#include "arena/Platform.h"
#include "arena/PlatformManager.h"
#include "arena/ScoreManager.h"
#include "camera/CamRigShake.h"
#include "camera/CameraLandingShake.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tween.h"

#include <string>

namespace {
constexpr float kJumpPower = 6;          // rise above the straight path
constexpr float kJumpTime = 1;           // seconds
constexpr float kLandingTurnTime = 1.2f; // seconds to face the new shooting point
constexpr float kFlyShakeRepeat = 1.2f;  // countdown after each flight shake
} // namespace

void PlayerMove::fields(FieldVisitor& v) {
    v("shootPoints", shootPoints);
    v("flyParticle", flyParticle);
    v("cameraShakeIntensity", cameraShakeIntensity);
    v("cameraShakeTime", cameraShakeTime);
    v("cmCam", cmCam);
}

void PlayerMove::OnCreate() {
    instance.Claim(*this);
    if (cmCam) cmCamAmin = cmCam->object().GetBehaviour<Animator>();
    if (flyParticle) flyParticle->object().SetActive(false);
    bow = object().GetBehaviourInChildren<Bow>(true);
}

void PlayerMove::OnUpdate() {
    if (!timerStarted) return;
    timer -= Time::deltaTime();
    if (timer > 0) return;
    if (Ref<CamRigShake> rig = CamRigShake::instance()) rig->FlyShake();
    timerStarted = false;
    timer = kFlyShakeRepeat;
}

void PlayerMove::MoveToNextPoint() {
    const ArrowManager* supply = ArrowManager::instance.get();
    if (supply && supply->arrowsAmount <= 0) return;
    if (shootPoints.size() < 2) {
        if (ScoreManager* score = ScoreManager::instance.get()) score->NowhereToGo();
        return;
    }
    // One jump at a time: a cluster cleared during a jump is served right after
    // that jump's landing has been handled.
    if (isPlayerMoving) {
        ++pendingJumps_;
        return;
    }
    if (pointNumber < 0 || pointNumber >= static_cast<int>(shootPoints.size()) ||
        !shootPoints[pointNumber]) {
        Log::Warning("PlayerMove on '" + object().name + "': no shooting point " +
                         std::to_string(pointNumber) + " to jump to; the player stays",
                     this);
        if (ScoreManager* score = ScoreManager::instance.get()) score->NowhereToGo();
        return;
    }
    if (bow && bow->trajRend) bow->trajRend->HideTrajectory();
    isPlayerMoving = true;
    timerStarted = true;
    if (cmCamAmin) cmCamAmin->SetTrigger("Jump");
    Ref<PlayerMove> self = this;
    Tweens::Jump(object(), shootPoints[pointNumber]->position(), kJumpPower, 1, kJumpTime)
        .SetEase(Ease::InSine)
        .OnComplete([self] {
            if (self) self->Land();
        });
}

void PlayerMove::Land() {
    const int n = pointNumber;
    Haptics::Medium();
    Audio::PlayEffect(SoundEffect::EnemyHit);
    if (Ref<CamRigShake> rig = CamRigShake::instance())
        rig->ShakeCamera(cameraShakeIntensity, cameraShakeTime);
    ShakeRig();
    SceneObject* point = n < static_cast<int>(shootPoints.size()) ? shootPoints[n].get() : nullptr;
    if (point) Tweens::Rotate(object(), point->eulerAngles(), kLandingTurnTime, RotateMode::Fast);
    isPlayerMoving = false;
    timerStarted = false;
    pointNumber = n + 1;
    // A shooting point under no platform is not a final point.
    const Platform* platform = point ? point->GetBehaviourInParent<Platform>(true) : nullptr;
    if (platform && platform->isFinal) {
        if (PlatformManager::instance) PlatformManager::instance->isFinish = true;
        OnFinish.Invoke();
    }
    if (bow) {
        bow->isRecharged = true;
        bow->ChargeBow();
    }
    if (pendingJumps_ > 0) {
        --pendingJumps_;
        MoveToNextPoint();
    }
}

// The rig's own jitter, where the travel camera or an object above it carries one:
// enabling it starts a shake (a running one starts over).
void PlayerMove::ShakeRig() {
    if (!cmCam) return;
    auto* shake = cmCam->object().GetBehaviourInParent<CameraLandingShake>(true);
    if (!shake) return;
    if (shake->enabled()) shake->SetEnabled(false);
    shake->SetEnabled(true);
}
