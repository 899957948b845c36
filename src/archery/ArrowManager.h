// The arrow supply: counts the arrows the player has left, nocks the next arrow
// on the bow, launches it, and keeps the bookkeeping of arrows in flight through
// the holder. Its public flags are what the rest of the level reads.
#pragma once

#include "kit/PoolObject.h"
#include "kit/SaveLoadSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorldInstance.h"

class ArrowHolder;
class Bow;

class ArrowManager : public Behaviour {
public:
    // The supply's per-frame step runs before the holder's, so the holder's
    // "no arrow left under me" override of isArrowShoot has the last word in a frame.
    static constexpr int executionOrder = -20;

    // The first supply created in its world; a later one does not replace it.
    static inline WorldInstance<ArrowManager> instance;

    Ref<PoolObject> arrowPref;          // the pooled arrow template
    Ref<SceneObject> spawnPoint;        // a new arrow takes its world position and rotation
    float power = 0;                    // launch speed of the next shot (units per second)
    Ref<SceneObject> arrowHolderObject; // carries the ArrowHolder; shot arrows go under it
    Ref<SceneObject> ghostArrow;        // the nocking point: the arrow on the bow sits under it
    Ref<ArrowHolder> arrowHolder;       // on arrowHolderObject, found on the first frame
    Ref<SceneObject> arrowHolderTrans;  // arrowHolderObject, found on the first frame
    bool isArrowCharged = false;        // an arrow sits on the bow
    bool isArrowShoot = false;          // arrows are considered in flight
    bool isArrowAvailable = true;       // cleared for good once arrowsAmount is seen at 0
    bool isArrowHolderEmpty = false;    // the holder's list was empty at its last refresh
    int arrowsAmount = 3;               // arrows the player has left
    Ref<SceneObject> poolParent;        // the arrow pool's holder; returned arrows go under it

    void fields(FieldVisitor& v) override;

    // The next arrow, nocked under ghostArrow at spawnPoint, or none when refused.
    Ref<SceneObject> GetAnArrow(Quaternion rotation, Ref<Bow> bow);
    // Launches the arrow on the bow at `power`.
    void ShootArrow(Ref<SceneObject> arrow);
    // Takes the arrow off the bow and clears the holder (the player starts travelling).
    void ResetArrow(Ref<SceneObject> arrow);
    // Removes one arrow from the holder's list; nothing when it is not there.
    void RemoveFromHolderList(Ref<SceneObject> arrow);
    // True for the first kImpactEffectsPerFrame impact effects asked for in a
    // frame: a volley of hundreds landing together shows a few puffs, not hundreds.
    bool TakeImpactEffect();
    static constexpr int kImpactEffectsPerFrame = 4;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    // The saved arrow count: written after every step of the frame (the bow
    // shoots after the supply's step), so it is the supply's at every frame's end.
    void OnLateUpdate() override;

private:
    // The next live pooled arrow at the spawn point, or none (one warning per level).
    SceneObject* TakeFromPool();
    bool warnedNoPool_ = false;
    int64_t impactFrame_ = -1; // the frame impactsInFrame_ counts
    int impactsInFrame_ = 0;
    // Looked up once on the first frame: the count is written every frame, and
    // a level played without the main scene (a sandbox) has no save system.
    Ref<SaveLoadSystem> saveSystem_;
};
