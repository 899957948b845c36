// Every enemy figure, on a platform or in the finish crowd: stands until the
// finish, then runs; lit while the preview touches it (also while arrows fly),
// red while arrows fly, its own colour again once none flies;
// dies by the kind of arrow that passes through it (normal, burning, frozen),
// blinks, plays a death clip and is replaced by a blood effect that pays its coins.
//
// Template layout: the root carries the Animator, the trigger collider (tag
// "Enemy", layer Enemy, with a kinematic rigid body) and this behaviour; child 1
// carries the MeshRenderer whose colour is animated.
#pragma once

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorldLocal.h"
#include "platform/render/Render.h"

class EnemyManager;

class Enemy : public Behaviour, public AnimationEventReceiver {
public:
    // Raised at the start of every death, before the enemy leaves the lists;
    // each world has its own.
    static inline WorldLocal<Event<>> OnDeath;
    // Units a runner of the finish crowd moves along its forward axis each
    // frame (a distance per frame, whatever the frame's time).
    static constexpr float runStep = 0.08f;

    int scoreValue = 0;                  // coins paid when the death completes; set by the spawner
    Ref<SceneObject> bloodParticlesPref; // left on the holder when the enemy is removed
    Material fireMat;                    // the look of a burning death
    Material iceMat;                     // the look of a frozen death
    Color aimCol;                        // while the aiming preview touches the enemy
    Color dyingStartCol;                 // first colour of the death blink
    Color dyingEndCol;                   // second colour of the death blink
    Ref<SceneObject> fireParticlesPref;  // flames on a burning enemy (optional)
    Ref<SceneObject> iceBlockPref;       // an ice shell over a frozen enemy (optional)
    Ref<SceneObject> iceShatterPref;     // ice shards where a frozen enemy was (optional)
    Ref<MeshRenderer> enemyRenderer;     // on child 1, found on the first frame
    Ref<Animator> anim;                  // on the enemy's object, found on the first frame
    Ref<SceneObject> enemyHolder;        // the parent (the spawner), found on the first frame
    int fireArrowBonus = 15;             // added to scoreValue on a burning death
    int iceArrowBonus = 25;              // added to scoreValue on a frozen death
    float dieTime = 1.0f;                // seconds from a frozen death to the removal
    bool startDieCount = false;          // the frozen-death countdown runs
    bool isDead = false;                 // dying: every further trigger is ignored
    bool stopMove = false;               // no more running at the finish

    void fields(FieldVisitor& v) override;

    // The three deaths: by a flying normal arrow, a fire arrow, an ice arrow.
    void NormalDie();
    void DieFromFire();
    void DieFromIce();
    // The removal: blood on the holder, coins paid, the enemy destroyed.
    void Dying();
    // The death blink: two colour tweens, the second 0.25 s after the first.
    Routine Blink();
    // "IsDead" from the end of a death clip completes the death; others are ignored.
    void AlertObservers(const std::string& message) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    enum class DeathKind { Normal, Fire, Ice };
    void Die(DeathKind kind);
    // At the finish: the multiplier of the lane a runner of the crowd falls in;
    // 0 for an enemy that is not, or no longer, one of the crowd.
    int FinishLane(const EnemyManager& manager) const;
    void SetColor(Color c);
    // The aiming preview is inside it (and it is not dying).
    bool Aimed() const;

    bool removed_ = false;           // Dying has run: coins are paid once
    int aimMarkers_ = 0;             // preview markers inside the trigger now
    bool paintedRed_ = false;        // red for arrows in flight, to be undone when none flies
    Color restCol_ = Color::white(); // the body's own colour, taken on the first frame
};
