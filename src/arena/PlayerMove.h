// The player's travel: the shooting points in order, the one-second jump from
// one to the next, and the landing (shake, turn, bow recharged, finish phase).
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorldInstance.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/vcam/VirtualCamera.h"

#include <vector>

class Bow;

class PlayerMove : public Behaviour {
public:
    // The player's mover; set on creation when none is registered.
    static inline WorldInstance<PlayerMove> instance;

    Event<> OnFinish;                          // the player has landed on the final platform
    std::vector<Ref<SceneObject>> shootPoints; // index 0: where the player starts
    Ref<ParticleSystem> flyParticle;
    float cameraShakeIntensity = 0;
    float cameraShakeTime = 0;
    Ref<VirtualCamera> cmCam;    // the travel camera
    Ref<Animator> cmCamAmin;     // on cmCam's object; trigger "Jump"
    bool isPlayerMoving = false; // a jump is under way
    int pointNumber = 1;         // the next shooting point to jump to
    float timer = 1.4f;          // countdown to the flight shake
    bool timerStarted = false;
    Ref<Bow> bow; // the first Bow among the player's children

    void fields(FieldVisitor& v) override;

    // Starts the jump to the next shooting point when one can be made.
    void MoveToNextPoint();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // The jump tween has completed: shake, turn, finish check, bow charged.
    void Land();
    void ShakeRig();
    int pendingJumps_ = 0; // jumps asked for while one was under way
};
