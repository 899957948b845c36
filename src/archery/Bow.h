// The bow: turns the joystick into pitch, yaw and launch power, shows the
// preview while the finger is down, shoots on release and recharges. Sits on
// the first child of the player object, which it turns by half as much.
#pragma once

#include "archery/TrajectoryRenderer.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Joystick.h"

class ArrowManager;

class Bow : public Behaviour {
public:
    float bowSensitivity = 0;              // degrees of pitch per unit of stick (yaw: 1.5 times)
    float force = 0;                       // scale of the launch power
    float smooth = 3;                      // turn rate toward the aim, per second
    float rechargingTime = 1.5f;           // seconds from a shot to the next arrow
    Ref<SceneObject> fire;                 // switched on with the final gate
    Ref<SceneObject> finalBooster;         // the final gate at a non-boss finish
    int finalBoosterMultiplier = 0;        // its multiplier
    Ref<Animator> animBow;                 // bool "Pull"
    Ref<FloatingJoystick> joystick;        // the menu screen's, found on the first frame
    Routine predictionTrajectoryCoroutine; // the one preview routine, made on the first frame
    Ref<TrajectoryRenderer> trajRend;      // among the bow's children, found on the first frame
    bool isRecharged = true;               // the bow may shoot
    Ref<SceneObject> arrow;                // the arrow on the bow
    bool boostersGot = false;              // the final gate has been set up

    void fields(FieldVisitor& v) override;

    // Asks the supply for the next arrow.
    void ChargeBow();
    // Switches on the final gate and `fire`.
    void GetBoosters();
    Routine PredictionTrajectory();
    Routine Recharging(float rechargingTime);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    // Turns the bow and the player object toward the stick's aim; sets the power.
    void Aim(ArrowManager& supply);
    // The string drawn or relaxed ("Pull"), with the creak when it starts to draw.
    void SetPull(bool pull);
    // Whether the pointer's press is the bow's: one finger, begun on the
    // joystick or on no UI element (a press on a button is the button's).
    bool OwnsPress();
    // Stops the preview, hides it and relaxes the string.
    void Relax();
    // Eases the bow and the player object one frame toward the centred stick's aim.
    void EaseToNeutral();
    RoutineHandle previewRun_;
    bool pulled_ = false;
    bool stilled_ = false; // the aim line is put away while the level is over or paused
    bool easingToNeutral_ = false; // a shot has left; no aim has begun since
};
