#include "archery/Bow.h"

#include "archery/ArrowHolder.h"
#include "archery/ArrowManager.h"
#include "archery/MultiplyArrow.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "arena/ScoreManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/render/Render.h"
#include "platform/ui/UiEventSystem.h"
#include "ui/MenuUI.h"

#include <string>

namespace {

bool PlayerTravelling() {
    const PlayerMove* mover = PlayerMove::instance.get();
    return mover && mover->isPlayerMoving;
}

bool GameOver() {
    const ScoreManager* score = ScoreManager::instance.get();
    return score && score->gameOver;
}

} // namespace

void Bow::fields(FieldVisitor& v) {
    v("bowSensitivity", bowSensitivity);
    v("force", force);
    v("smooth", smooth);
    v("rechargingTime", rechargingTime);
    v("fire", fire);
    v("finalBooster", finalBooster);
    v("finalBoosterMultiplier", finalBoosterMultiplier);
    v("animBow", animBow);
}

void Bow::OnStart() {
    if (Kestrel::UI::MenuUI* menu = Kestrel::UI::MenuUI::Instance()) joystick = menu->joystick;
    trajRend = object().GetBehaviourInChildren<TrajectoryRenderer>(true);
    predictionTrajectoryCoroutine = PredictionTrajectory();
    ChargeBow();
}

void Bow::ChargeBow() {
    ArrowManager* supply = ArrowManager::instance.get();
    // The landing and the end of a recharge both charge the bow: a second charge
    // keeps the arrow already on it, which the supply would refuse to replace and
    // leave the bow empty for the rest of the level.
    if (arrow && supply && supply->isArrowCharged) return;
    arrow = supply ? supply->GetAnArrow(object().rotation(), this) : nullptr;
}

void Bow::GetBoosters() {
    boostersGot = true;
    if (!finalBooster) {
        Log::Warning("Bow on '" + object().name + "': no final gate to switch on at the finish",
                     this);
    } else {
        finalBooster->SetActive(true);
        if (auto* gate = finalBooster->GetBehaviourInChildren<MultiplyArrow>(true)) {
            gate->multiplier = finalBoosterMultiplier;
            // A gate that was already live has labelled itself with its old number.
            if (TextLabel* label = gate->LabelText()) label->SetText(gate->Label());
            gate->turnOffGlow();
        } else {
            Log::Warning("Bow on '" + object().name + "': the final gate '" + finalBooster->name +
                             "' holds no MultiplyArrow",
                         this);
        }
    }
    if (fire) fire->SetActive(true);
}

void Bow::SetPull(bool pull) {
    // The creak lasts while the string comes back; letting go cuts it short
    // so that it does not smear into the release.
    if (pull && !pulled_) Audio::PlayEffect(SoundEffect::BowDraw);
    if (!pull && pulled_) Audio::StopPlaying(SoundEffect::BowDraw);
    pulled_ = pull;
    if (animBow) animBow->SetBool("Pull", pull);
}

bool Bow::OwnsPress() {
    const UiEventSystem* ui = world().GetSystem<UiEventSystem>();
    return !ui || ui->PressReaches(joystick ? &joystick->object() : nullptr);
}

void Bow::Relax() {
    StopRoutine(previewRun_);
    if (trajRend) trajRend->HideTrajectory();
    SetPull(false);
}

void Bow::OnUpdate() {
    ArrowManager* supply = ArrowManager::instance.get();
    const bool travelling = PlayerTravelling();

    const PlatformManager* platforms = PlatformManager::instance.get();
    if (platforms && platforms->isFinish && !platforms->isBossLevel && !boostersGot && !travelling)
        GetBoosters();

    // The landing turns the player to the new point's facing.
    if (travelling) easingToNeutral_ = false;
    if (travelling && arrow) {
        SetPull(false);
        if (trajRend) trajRend->HideTrajectory();
        if (supply) supply->ResetArrow(arrow);
        arrow = nullptr;
    }

    // Once the level is decided, or while the game is paused, an overlay covers
    // the level: the aim line goes, the bow eases off and takes no aim.
    if (GameOver() || Time::timeScale() <= 0) {
        if (!stilled_) {
            StopRoutine(previewRun_);
            if (trajRend) trajRend->HideTrajectory();
            SetPull(false);
            stilled_ = true;
        }
        return;
    }
    stilled_ = false;
    const InputState& input = Input::state();
    if (!OwnsPress()) {
        // A second finger ended the press: the bow lets go without a shot.
        if (pulled_ || previewRun_.running()) Relax();
        if (easingToNeutral_) EaseToNeutral();
        return;
    }

    if (input.pointerDown() && !predictionTrajectoryCoroutine.running())
        previewRun_ = StartRoutine(predictionTrajectoryCoroutine);

    if (input.pointerHeld() && supply && supply->arrowsAmount >= 1 && !travelling) {
        Aim(*supply);
        if (isRecharged) SetPull(true);
    } else if (easingToNeutral_) {
        EaseToNeutral();
    }

    if (input.pointerUp() && arrow) {
        Relax();
        if (isRecharged && supply) {
            supply->ShootArrow(arrow);
            arrow = nullptr;
            easingToNeutral_ = true;
            if (supply->arrowHolder)
                supply->isArrowHolderEmpty = supply->arrowHolder->CheckIsHolderEmpty();
            StartRoutine(Recharging(rechargingTime));
        }
    }
}

// The aim is absolute: the targets follow from the stick alone, and the bow
// and the player object ease toward them at `smooth` per second.
void Bow::Aim(ArrowManager& supply) {
    const Vector2 d = joystick ? joystick->Direction() : Vector2();
    if (d.sqrMagnitude() < 1e-10f) return;
    easingToNeutral_ = false;
    supply.power = (d.y + 2.5f) * 0.5f * force;
    const float pitch = d.y * bowSensitivity;
    const float yaw = d.x * 1.5f * bowSensitivity;
    const Quaternion bowTarget = Quaternion::Euler(-pitch, yaw, 0);
    const Quaternion playerTarget = Quaternion::Euler(pitch * -0.5f, yaw * 0.5f, 0);
    const float t = Mathf::Clamp01(smooth * Time::deltaTime());
    object().SetLocalRotation(Quaternion::Lerp(object().localRotation(), bowTarget, t));
    if (SceneObject* player = object().parent())
        player->SetLocalRotation(Quaternion::Slerp(player->localRotation(), playerTarget, t));
}

// After a shot the bow and the player object (which carries the travel
// camera) ease back to the aim of a centred stick at the same rate as they
// aim, so a low or wide aim does not leave the view pitched or turned away.
void Bow::EaseToNeutral() {
    const float t = Mathf::Clamp01(smooth * Time::deltaTime());
    const Quaternion neutral = Quaternion::identity();
    object().SetLocalRotation(Quaternion::Lerp(object().localRotation(), neutral, t));
    if (SceneObject* player = object().parent())
        player->SetLocalRotation(Quaternion::Slerp(player->localRotation(), neutral, t));
}

// Made once on the first frame and resumed by every press: after the very
// first start it draws in the frame of the press.
Routine Bow::PredictionTrajectory() {
    co_await NextFrame();
    while (true) {
        const ArrowManager* supply = ArrowManager::instance.get();
        SceneObject* tip = arrow && arrow->childCount() > 0 ? arrow->GetChild(0) : nullptr;
        if (tip && trajRend && supply)
            trajRend->ShowTrajectory(tip->position(), object().forward() * supply->power);
        co_await NextFrame();
    }
}

Routine Bow::Recharging(float time) {
    isRecharged = false;
    co_await Wait(time);
    isRecharged = true;
    ChargeBow();
}
