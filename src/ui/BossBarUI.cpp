/*
 * The level events open and close the window in which a fight may start, and each update inside
 * that window polls the boss and the platform manager for the start. Once seen, the fight stays
 * latched in `fighting_`, so later updates just redraw changed health and run the banner's
 * countdown. EndFight releases the latch when a level ends or another starts loading.
 */
#include "ui/BossBarUI.h"

#include "arena/Boss.h"
#include "arena/PlatformManager.h"
#include "flow/GameC.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Kestrel::UI {

void BossBarUI::fields(FieldVisitor& v) {
    BaseUIBehaviour::fields(v);
    v("bar", bar);
    v("announce", announce);
    v("announceTime", announceTime);
    v("popTime", popTime);
}

void BossBarUI::Init() {
    BaseUIBehaviour::Init();
    if (GameC* game = GameC::Instance()) {
        game->OnLevelLoaded.Add([this](int) { inLevel_ = true; }, this);
        game->OnLevelStartLoading.Add(
            [this](int) {
                inLevel_ = false;
                EndFight();
            },
            this);
        game->OnLevelEnd.Add(
            [this](bool) {
                inLevel_ = false;
                EndFight();
            },
            this);
    }
    // Puts the bar and the banner in the off state even when `hideOnInit` is not set.
    EndFight();
}

void BossBarUI::EndFight() {
    fighting_ = false;
    announceLeft_ = 0;
    Hide();
    if (SceneObject* banner = announce.get()) banner->SetActive(false);
}

void BossBarUI::OnUpdate() {
    const Boss* boss = Boss::instance.get();
    const PlatformManager* platforms = PlatformManager::instance.get();
    if (!fighting_) {
        if (!inLevel_ || !boss || !platforms || !platforms->isBossLevel || !platforms->isFinish)
            return;
        fighting_ = true;
        Show();
        // Drawn without a comparison, because `shownHealth_` may still hold a value from an
        // earlier fight.
        ShowHealth(*boss);
        if (SceneObject* banner = announce.get()) {
            banner->SetActive(true);
            announceLeft_ = announceTime;
            Announce(0);
        }
        return;
    }
    if (!boss) return;
    if (boss->health != shownHealth_) ShowHealth(*boss);
    if (announceLeft_ > 0) Announce(Time::deltaTime());
}

void BossBarUI::ShowHealth(const Boss& boss) {
    // The raw health is kept, not the rounded points, so OnUpdate can compare it exactly. Rounding
    // up shows 0.4 as 1 point.
    shownHealth_ = boss.health;
    // Whole points, none below 0: a hit that takes the boss to -3 shows an empty bar.
    if (ProgressBar* b = bar.get())
        b->SetProgress(int(std::ceil(std::max(0.0f, boss.health))),
                       std::max(1, int(std::lround(boss.maxHealth))));
}

void BossBarUI::Announce(float dt) {
    SceneObject* banner = announce.get();
    if (!banner) return;
    announceLeft_ -= dt;
    if (announceLeft_ < 1e-4f) {
        announceLeft_ = 0;
        banner->SetActive(false);
        return;
    }
    const float shown = announceTime - announceLeft_;
    float s = 1;
    if (popTime > 0 && shown < popTime) {
        const float k = shown / popTime; // overshoots to 1.15 and settles
        // With `popTime` 0.25, 0.175 seconds in gives k = 0.7 and scale 1.15; k = 0.85 gives
        // 1.075.
        s = k < 0.7f ? 1.15f * k / 0.7f : 1.15f - 0.15f * (k - 0.7f) / 0.3f;
    } else if (popTime > 0 && announceLeft_ < popTime) {
        s = announceLeft_ / popTime;
    }
    banner->SetLocalScale({s, s, 1});
}

} // namespace Kestrel::UI
