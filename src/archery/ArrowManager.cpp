/*
 * Takes an arrow through its cycle: a copy from the pool is nocked under ghostArrow, then launched
 * under the holder and listed there until it is removed or the holder is cleared. isArrowCharged
 * guards the cycle: GetAnArrow refuses while it is set, and ShootArrow or ResetArrow clears it.
 * OnStart has to find the holder before shots can be tracked.
 */
#include "archery/ArrowManager.h"

#include "archery/Arrow.h"
#include "archery/ArrowHolder.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "camera/CameraArrowsFollow.h"
#include "kit/PoolManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>

void ArrowManager::fields(FieldVisitor& v) {
    v("arrowPref", arrowPref);
    v("spawnPoint", spawnPoint);
    v("power", power);
    v("arrowHolderObject", arrowHolderObject);
    v("ghostArrow", ghostArrow);
    v("arrowsAmount", arrowsAmount);
}

void ArrowManager::OnCreate() {
    instance.Claim(*this);
}

void ArrowManager::OnStart() {
    arrowHolderTrans = arrowHolderObject;
    if (SceneObject* holder = arrowHolderObject.get())
        arrowHolder = holder->GetBehaviour<ArrowHolder>();
    if (!arrowHolder)
        Log::Error("ArrowManager on '" + object().name +
                       "': arrowHolderObject carries no ArrowHolder; shots are not tracked",
                   this);
    // The field starts false, which OnUpdate would read as arrows in flight, so a supply without a
    // holder sets it to true here.
    isArrowHolderEmpty = arrowHolder ? arrowHolder->CheckIsHolderEmpty() : true;
    saveSystem_ = SaveLoadSystem::Instance();
}

void ArrowManager::OnUpdate() {
    // This reads a stored answer, not the list itself, and overwrites whatever ShootArrow or
    // ResetArrow left in the flag. Bow refreshes the answer right after each shot.
    isArrowShoot = !isArrowHolderEmpty;
    if (arrowsAmount <= 0) isArrowAvailable = false;
}

void ArrowManager::OnLateUpdate() {
    if (SaveLoadSystem* save = saveSystem_.get()) save->Data()->Game.Arrows.SetValue(arrowsAmount);
}

bool ArrowManager::TakeImpactEffect() {
    const int64_t frame = Time::frameCount();
    if (frame != impactFrame_) {
        impactFrame_ = frame;
        // The count restarts with the first request of a new frame. Of six requests in one frame,
        // the first four return true and the last two false.
        impactsInFrame_ = 0;
    }
    if (impactsInFrame_ >= kImpactEffectsPerFrame) return false;
    ++impactsInFrame_;
    return true;
}

Ref<SceneObject> ArrowManager::GetAnArrow(Quaternion rotation, Ref<Bow> bow) {
    // The bow's rotation and the bow itself play no part: the arrow goes to the spawn point.
    (void)rotation;
    (void)bow;
    // The refusals come before the pool is touched, because each pool request advances its ring. A
    // refused call changes nothing, so the bow can ask again later.
    if (!isArrowAvailable || isArrowCharged) return nullptr;
    if (PlayerMove* move = PlayerMove::instance.get(); move && move->isPlayerMoving) return nullptr;
    if (CameraArrowsFollow* cam = CameraArrowsFollow::instance.get(); cam && cam->isCameraMoving)
        return nullptr;

    SceneObject* arrow = TakeFromPool();
    if (!arrow) return nullptr;
    // Child 1 stays hidden while the arrow is nocked; ShootArrow shows it again.
    if (SceneObject* bowPart = arrow->GetChild(1)) bowPart->SetActive(false);
    if (Arrow* a = arrow->GetBehaviour<Arrow>()) a->DestroyRigidbody();
    // Read before the arrow moves: one line later its parent would be ghostArrow, and ClearHolder
    // would send arrows to the bow instead of the pool.
    poolParent = arrow->parent();
    arrow->SetParent(ghostArrow.get(), true);
    isArrowCharged = true;
    return arrow;
}

SceneObject* ArrowManager::TakeFromPool() {
    PoolManager* pool = PoolManager::Instance();
    PoolObject* prefab = arrowPref.get();
    size_t copies = 0;
    if (pool && prefab) {
        // Pools are keyed by the instance id of the prefab's object. An unknown id leaves copies
        // at 0, so the loop below is skipped and the warning is reached.
        auto it = pool->poolDictionary.find(prefab->object().GetInstanceID());
        if (it != pool->poolDictionary.end()) copies = it->second.size();
    }
    SceneObject* place = spawnPoint ? spawnPoint.get() : &object();
    // Each request advances the ring, so dead entries are skipped; one round at most.
    for (size_t i = 0; i < copies; ++i)
        if (PoolObject* copy = pool->ReuseObject(*prefab, place->position(), place->rotation()))
            return &copy->object();
    if (!warnedNoPool_) {
        warnedNoPool_ = true;
        Log::Warning("ArrowManager on '" + object().name +
                         "': no live arrow in the pool of arrowPref; the bow stays empty",
                     this);
    }
    return nullptr;
}

void ArrowManager::ShootArrow(Ref<SceneObject> arrow) {
    SceneObject* a = arrow.get();
    if (!a) return;
    if (SceneObject* bowPart = a->GetChild(1)) bowPart->SetActive(true);
    // As a child of the holder the arrow no longer hangs under the nocking point, and it keeps
    // ArrowHolder::OnUpdate from emptying the list and lowering isArrowShoot.
    a->SetParent(arrowHolderTrans.get(), true);
    if (Arrow* behaviour = a->GetBehaviour<Arrow>())
        behaviour->Shoot(power);
    else
        Log::Error("ArrowManager: the arrow '" + a->name + "' carries no Arrow", this);
    if (arrowHolder) arrowHolder->arrows.push_back(arrow);
    isArrowCharged = false;
    isArrowShoot = true;
    Audio::PlayEffect(SoundEffect::Release);

    PlatformManager* platforms = PlatformManager::instance.get();
    // The count is read after the launch. The camera follows the arrow only at a non-boss finish
    // with 0 arrows left; with 1 left it does not.
    if (platforms && !platforms->isBossLevel && platforms->isFinish && arrowsAmount <= 0)
        if (CameraArrowsFollow* cam = CameraArrowsFollow::instance.get())
            cam->EnableArrowFollowCamera(arrow);
}

void ArrowManager::ResetArrow(Ref<SceneObject> arrow) {
    // The arrow on the bow sits under ghostArrow, where ClearHolder would not find it, so it is
    // returned on its own first.
    if (SceneObject* a = arrow.get())
        if (Arrow* behaviour = a->GetBehaviour<Arrow>()) {
            behaviour->hasLanded = true;
            behaviour->ReturnToPool();
        }
    if (arrowHolder) arrowHolder->ClearHolder();
    isArrowCharged = false;
    isArrowShoot = false;
}

void ArrowManager::RemoveFromHolderList(Ref<SceneObject> arrow) {
    if (!arrowHolder) return;
    // Resolved once: the list is walked whole for an arrow already out of it.
    const SceneObject* target = arrow.get();
    std::vector<Ref<SceneObject>>& list = arrowHolder->arrows;
    auto it = std::find_if(list.begin(), list.end(),
                           [target](const Ref<SceneObject>& r) { return r.get() == target; });
    // At most one entry goes per call, and an arrow that is not listed leaves the list as it was.
    if (it != list.end()) list.erase(it);
}
