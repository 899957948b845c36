/*
 * Takes one enemy from standing or running to its paid removal. Trigger tags choose a death, and
 * Die does the bookkeeping, fixes the final scoreValue and starts the visuals. Dying comes later
 * and pays that value: it is reached through the "IsDead" clip message, or through the countdown
 * in OnUpdate for a frozen enemy. Aim markers, arrow flight and the death blink all colour the
 * same renderer, so isDead, aimMarkers_ and paintedRed_ decide which colour applies.
 */
#include "arena/Enemy.h"

#include "archery/Arrow.h"
#include "archery/ArrowManager.h"
#include "archery/ObjectTags.h"
#include "arena/Animations.h"
#include "arena/EnemyManager.h"
#include "arena/FinishEnemySpawn.h"
#include "arena/PlatformManager.h"
#include "kit/SLS.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderTweens.h"
#include "ui/CoinFlyUI.h"

#include <algorithm>

namespace {

constexpr float kPayHeight = 1.2f; // the payment shows at the chest, above the feet

// Without a PlatformManager the answer is false, so enemies behave as they do before the finish.
bool IsFinish() {
    PlatformManager* platforms = PlatformManager::instance.get();
    return platforms && platforms->isFinish;
}

// Matches by object address; an object that is not in the list leaves it unchanged.
void Remove(std::vector<Ref<SceneObject>>& list, const SceneObject& o) {
    std::erase_if(list, [&](const Ref<SceneObject>& r) { return r.get() == &o; });
}

} // namespace

void Enemy::fields(FieldVisitor& v) {
    v("bloodParticlesPref", bloodParticlesPref);
    v("fireMat", fireMat);
    v("iceMat", iceMat);
    v("aimCol", aimCol);
    v("dyingStartCol", dyingStartCol);
    v("dyingEndCol", dyingEndCol);
    v("fireParticlesPref", fireParticlesPref);
    v("iceBlockPref", iceBlockPref);
    v("iceShatterPref", iceShatterPref);
}

void Enemy::OnStart() {
    SceneObject& o = object();
    anim = o.GetBehaviour<Animator>();
    enemyHolder = o.parent();
    if (SceneObject* body = o.GetChild(1)) enemyRenderer = body->GetBehaviour<MeshRenderer>();
    // Without a renderer restCol_ stays white and SetColor does nothing.
    if (!enemyRenderer)
        Log::Error("Enemy '" + o.name + "': child 1 carries no MeshRenderer to colour", this);
    else
        restCol_ = enemyRenderer->material().color;
}

void Enemy::OnUpdate() {
    // Must stay ahead of the finish branch: Die sets stopMove, and the return there would
    // otherwise stop a frozen enemy's countdown.
    if (startDieCount) {
        dieTime -= Time::deltaTime();
        if (dieTime <= 0) Dying();
    }
    if (IsFinish()) {
        if (stopMove) return;
        if (anim) anim->SetBool("Run", true);
        SceneObject& o = object();
        o.SetPosition(o.position() + o.forward() * runStep);
    }
    // Red while arrows fly, but an enemy under the aim keeps its light; once no
    // arrow flies, the enemy takes its own colour (or the light) again.
    ArrowManager* arrows = ArrowManager::instance.get();
    if (arrows && arrows->isArrowShoot) {
        SetColor(Aimed() ? aimCol : Color::red());
        paintedRed_ = true;
    } else if (paintedRed_ && !isDead) {
        // Runs once after a flight, because paintedRed_ is cleared here. A dying enemy is left out
        // so that the blink keeps its colours.
        SetColor(Aimed() ? aimCol : restCol_);
        paintedRed_ = false;
    }
}

bool Enemy::Aimed() const {
    return aimMarkers_ > 0 && !isDead;
}

void Enemy::OnTriggerEnter(Collider& other) {
    if (isDead) return;
    SceneObject& o = other.object();
    if (o.CompareTag(ObjectTags::Arrow)) {
        // An arrow that has already landed does not kill, but an arrow-tagged collider with no
        // Arrow found above it does.
        Arrow* arrow = o.GetBehaviourInParent<Arrow>(true);
        if (!arrow || !arrow->hasLanded) NormalDie();
    } else if (o.CompareTag(ObjectTags::FireArrow)) {
        DieFromFire();
    } else if (o.CompareTag(ObjectTags::IceArrow)) {
        DieFromIce();
    } else if (o.CompareTag("Trajectory")) {
        // A count rather than a flag, because several markers can overlap the enemy: with two
        // inside, one leaving gives 1 and the light stays on.
        ++aimMarkers_;
        SetColor(aimCol);
    } else if (o.CompareTag("Destroyer")) {
        // Out of the crowd that decides the finish, but alive and running on.
        if (EnemyManager* manager = EnemyManager::instance.get())
            Remove(manager->finishEnemies, object());
    }
}

void Enemy::OnTriggerExit(Collider& other) {
    if (!other.object().CompareTag("Trajectory")) return;
    // Markers that enter after death are not counted, because OnTriggerEnter returns early, yet
    // their exits still arrive here; the clamp keeps the count from going below 0.
    aimMarkers_ = std::max(0, aimMarkers_ - 1);
    if (Aimed()) return; // other markers of the aim are still inside
    const ArrowManager* arrows = ArrowManager::instance.get();
    const bool flying = arrows && arrows->isArrowShoot;
    SetColor(isDead || flying ? Color::red() : restCol_);
}

void Enemy::NormalDie() {
    Die(DeathKind::Normal);
}

void Enemy::DieFromFire() {
    Die(DeathKind::Fire);
}

void Enemy::DieFromIce() {
    Die(DeathKind::Ice);
}

// The order matters: the lane is looked up while the enemy is still in finishEnemies, and
// scoreValue is final before Dying can pay it.
void Enemy::Die(DeathKind kind) {
    isDead = true;
    EnemyManager* manager = EnemyManager::instance.get();
    int lane = 0;
    if (manager) {
        // Finish kills feed the bonus counter, while kills before it feed the praise series.
        if (IsFinish()) {
            ++manager->finishEnemiesKilled;
            lane = FinishLane(*manager);
            manager->finishBonus += lane;
        } else {
            manager->InvokePerfectTimer();
        }
    }
    OnDeath.In(world()).Invoke();
    Audio::PlayEffect(SoundEffect::EnemyHit, 1, 0.08f);
    if (kind != DeathKind::Normal)
        Audio::PlayEffect(kind == DeathKind::Fire ? SoundEffect::EnemyBurn
                                                  : SoundEffect::EnemyFreeze);

    stopMove = true;
    if (anim) anim->SetBool("Run", false);
    if (MeshRenderer* r = enemyRenderer.get()) {
        // The material is swapped before Blink starts its colour tweens on the same renderer.
        if (kind == DeathKind::Fire) r->SetMaterial(fireMat);
        if (kind == DeathKind::Ice) r->SetMaterial(iceMat);
    }
    if (kind == DeathKind::Fire && fireParticlesPref) Instantiate(*fireParticlesPref, &object());
    if (kind == DeathKind::Ice && iceBlockPref) Instantiate(*iceBlockPref, &object());
    StartRoutine(Blink());

    // The arrow bonus is added before the lane multiplies. A burning runner worth 10 in a lane of
    // 3 pays (10 + 15) * 3 = 75; the same death on a platform has lane 0, skips the multiplication
    // and pays 25.
    if (kind == DeathKind::Fire) scoreValue += fireArrowBonus;
    if (kind == DeathKind::Ice) {
        scoreValue += iceArrowBonus;
        // A frozen enemy gets speed 0 and relies on the startDieCount countdown, not on a clip
        // message, to reach Dying.
        if (anim) anim->SetFloat(Animations::AnimationSpeed, 0);
    }
    if (lane > 0) scoreValue *= lane;
    if (anim) {
        anim->SetBool(Animations::IsDead, true);
        anim->SetInteger("DieVar", Random::Range(1, 3));
        if (kind == DeathKind::Normal) anim->SetFloat(Animations::AnimationSpeed, 2);
    }

    if (manager) {
        Remove(manager->enemies, object());
        Remove(manager->finishEnemies, object());
    }
    // Dying also reads this flag to tell a frozen death, which leaves shards, from the other
    // kinds.
    if (kind == DeathKind::Ice) startDieCount = true;
}

int Enemy::FinishLane(const EnemyManager& manager) const {
    // Only a runner still in the crowd: one out through a "Destroyer" zone has escaped.
    const auto& crowd = manager.finishEnemies;
    if (std::none_of(crowd.begin(), crowd.end(),
                     [&](const Ref<SceneObject>& r) { return r.get() == &object(); }))
        return 0;
    const FinishEnemySpawn* spawn = object().GetBehaviourInParent<FinishEnemySpawn>();
    // With no FinishEnemySpawn above the enemy the result is 0, so Die adds no bonus and leaves
    // the coins unmultiplied.
    return spawn ? spawn->LaneMultiplier(object().position()) : 0;
}

void Enemy::Dying() {
    isDead = true;
    // A death clip that sends "IsDead" twice, or a frozen enemy whose clip also
    // sends it, must not pay twice or leave two blood marks.
    if (removed_) return;
    // Set before the effects and the payment, so a repeated call returns above without doing
    // either.
    removed_ = true;

    SceneObject& o = object();
    SceneObject* holder = enemyHolder.get();
    // Attached to the holder because the enemy itself is destroyed at the end of this method.
    SceneObject* blood = bloodParticlesPref ? Instantiate(*bloodParticlesPref, o.position(),
                                                          Quaternion::identity(), holder)
                                            : nullptr;
    // The shards go under the blood, so that the holder still counts one mark.
    if (startDieCount && iceShatterPref)
        Instantiate(*iceShatterPref, o.position(), Quaternion::identity(), blood ? blood : holder);
    // The balance and the coin display get the same number, with the arrow bonus and lane
    // multiplier already applied by Die.
    if (SaveLoadData* data = SLS::Data()) data->Game.Coins.Add(scoreValue);
    Kestrel::UI::CoinFlyUI::Show(world(), o.position() + Vector3(0, kPayHeight, 0), scoreValue);
    Audio::PlayEffect(SoundEffect::EnemyDeath, 1, 0.1f);
    Audio::PlayEffect(SoundEffect::Coin, 1, 0.05f);
    Destroy(o);
}

Routine Enemy::Blink() {
    if (!enemyRenderer) co_return;
    RenderTweens::MaterialColor(*enemyRenderer, dyingStartCol, 0.3f).SetEase(Ease::InQuart);
    // The second tween starts 0.05 s before the first 0.3 s one would end. The renderer is tested
    // again because it may vanish during the wait.
    co_await Wait(0.25f);
    if (!enemyRenderer) co_return;
    RenderTweens::MaterialColor(*enemyRenderer, dyingEndCol, 0.3f).SetEase(Ease::InCirc);
}

void Enemy::AlertObservers(const std::string& message) {
    if (message == Animations::IsDead) Dying();
}

void Enemy::SetColor(Color c) {
    if (MeshRenderer* r = enemyRenderer.get()) r->SetColor(c);
}
