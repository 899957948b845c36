/*
 * Drives the boss by polling its health each frame and reacting to messages from its animation
 * clips. Death has two steps: OnUpdate calls Die, which pays and sets the animator's death flag,
 * and the level ends later, when the "BossFall" message reaches AlertObservers. ColorChange and
 * Blink share blinkEndCol: the first stores the stage colour, the second animates towards it.
 */
#include "arena/Boss.h"

#include "archery/ArrowHolder.h"
#include "archery/ArrowManager.h"
#include "arena/Animations.h"
#include "arena/PlatformManager.h"
#include "arena/ScoreManager.h"
#include "camera/CamRigShake.h"
#include "flow/GameC.h"
#include "kit/SLS.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderTweens.h"
#include "platform/services/Haptics.h"
#include "ui/CoinFlyUI.h"

#include <cmath>
#include <sstream>

namespace {

// Used for the length check in OnCreate; ColorChange clamps to the real list size instead.
constexpr size_t kStages = 10;
constexpr float kPayHeight = 3.0f; // the payment shows at the chest, above the feet

// Health as a plain decimal: 100, 12.5, -3.
std::string Plain(float value) {
    // Default stream formatting drops trailing zeros, where std::to_string would turn 12.5 into
    // 12.500000.
    std::ostringstream out;
    out << value;
    return out.str();
}

void Shake(float intensity, float time) {
    if (CamRigShake* rig = CamRigShake::instance().get()) rig->ShakeCamera(intensity, time);
}

} // namespace

void Boss::fields(FieldVisitor& v) {
    v("healthText", healthText);
    v("bossBoosters", bossBoosters);
    v("enableShake", enableShake);
    v("blinkStartCol", blinkStartCol);
    v("blinkVarColor", blinkVarColor);
    v("blinkEndCol", blinkEndCol);
    v("maxHealth", maxHealth);
    v("scoreValue", scoreValue);
}

void Boss::OnCreate() {
    instance.Register(*this);
    health = maxHealth;
    SceneObject& o = object();
    bossAnimator = o.GetBehaviour<Animator>();
    // A missing child and a child without a renderer both leave bossRenderer empty, and Blink then
    // does nothing.
    if (SceneObject* body = o.GetChild(0)) bossRenderer = body->GetBehaviour<MeshRenderer>();
    if (!bossRenderer)
        Log::Error("Boss '" + o.name + "': child 0 carries no MeshRenderer to blink", this);
    // A short list is a level data error; the game goes on with the last colour
    // for every later stage (see ColorChange).
    if (blinkVarColor.size() < kStages)
        Log::Error("Boss '" + o.name + "': blinkVarColor holds " +
                       std::to_string(blinkVarColor.size()) +
                       " stage colours, not 10; the later stages keep the last one",
                   this);
}

void Boss::OnUpdate() {
    // Written before the finish test, so the number follows health in every phase.
    if (TextLabel* label = healthText.get()) label->SetText(Plain(health));
    PlatformManager* platforms = PlatformManager::instance.get();
    // Health can reach 0 before the finish without a death; Die then runs on the first update of
    // the finish phase.
    if (!platforms || !platforms->isFinish) return;
    if (bossAnimator) bossAnimator->SetBool("Fight", true);
    if (health <= 0 && !healthChecked) Die();
}

void Boss::Die() {
    if (TextLabel* label = healthText.get()) label->object().SetActive(false);
    if (SaveLoadData* data = SLS::Data()) data->Game.Coins.Add(scoreValue);
    Kestrel::UI::CoinFlyUI::Show(world(), object().position() + Vector3(0, kPayHeight, 0),
                                 scoreValue);
    if (bossAnimator) bossAnimator->SetBool(Animations::IsDead, true);
    // FinishBonus reads this flag and hides its counter, while LevelEnd still waits for
    // "BossFall".
    if (ScoreManager* score = ScoreManager::instance.get()) score->gameOver = true;
    // Health stays at or below 0 after death, so without this flag OnUpdate would pay the coins
    // again on the next frame.
    healthChecked = true;
    if (ArrowManager* arrows = ArrowManager::instance.get())
        if (ArrowHolder* holder = arrows->arrowHolder.get()) holder->ClearHolder();
    if (BoosterManager* boosters = bossBoosters.get()) boosters->DestroyBoosters();
}

void Boss::AlertObservers(const std::string& message) {
    if (message == "BossHit") {
        Shake(3, 1);
    } else if (message == "BossFall") {
        Audio::PlayEffect(SoundEffect::BossFall);
        // The switch covers the fall alone; the "BossHit" shake ignores it.
        if (enableShake) {
            Shake(7, 1.8f);
            Haptics::Medium();
        }
        if (GameC* game = GameC::Instance()) game->LevelEnd(true);
    }
}

void Boss::Blink() {
    MeshRenderer* r = bossRenderer.get();
    if (!r) return;
    // The callback runs after the first tween, when the boss or its renderer may be gone, so it
    // holds a Ref and tests both. It reads blinkEndCol at that moment, so a ColorChange made
    // during the first 0.2 s still counts.
    Ref<Boss> self(this);
    RenderTweens::MaterialColor(*r, blinkStartCol, 0.2f).SetEase(Ease::InQuart).OnComplete([self] {
        Boss* boss = self.get();
        if (!boss || !boss->bossRenderer) return;
        RenderTweens::MaterialColor(*boss->bossRenderer, boss->blinkEndCol, 0.2f)
            .SetEase(Ease::InCirc);
    });
}

// Example: 25 of 200 is 12.5 and gives 12, while 75 of 200 is 37.5 and gives 38. The result is not
// clamped: health below 0 gives a negative percentage, which ColorChange ignores.
int Boss::CountPercent(float max, float curr) {
    if (max <= 0) return 0;
    // lrint rounds in the default to-nearest mode: halves go to the even neighbour.
    return static_cast<int>(std::lrint(curr / max * 100));
}

void Boss::ColorChange(int healthPercent) {
    // Keeps the subtraction below from going negative before its cast to size_t, and size() - 1
    // from wrapping on an empty list.
    if (healthPercent <= 0 || healthPercent > 100 || blinkVarColor.empty()) return;
    // 100 to 91 percent give stage 0, 90 gives 1, and 10 down to 1 give 9. With four colours, 30
    // percent is stage 7 and is clamped to index 3.
    const size_t stage = static_cast<size_t>(100 - healthPercent) / 10;
    blinkEndCol = blinkVarColor[std::min(stage, blinkVarColor.size() - 1)];
}
