/*
 * Refreshes the bonus counter by polling the enemy, platform and score managers each frame, so
 * nothing has to notify it. Visibility is decided first, then the text, then the colour and shake.
 * A missing manager counts as no bonus, no finish or no game over.
 */
#include "arena/FinishBonus.h"

#include "arena/EnemyManager.h"
#include "arena/PlatformManager.h"
#include "arena/ScoreManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace {

// Yellow of the counter from a bonus of 25: (1, 235/255, 4/255).
constexpr Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

} // namespace

void FinishBonus::fields(FieldVisitor& v) {
    v("bonusTextObj", bonusTextObj);
}

void FinishBonus::OnCreate() {
    if (SceneObject* textObj = bonusTextObj.get()) bonusText = textObj->GetBehaviour<Text>();
    if (!bonusText)
        Log::Error("FinishBonus on '" + object().name + "': bonusTextObj carries no Text", this);
    // Stored before any shake, because OnUpdate places the text relative to this point.
    bonusTextStartPos = TextPosition();
}

void FinishBonus::OnUpdate() {
    EnemyManager* enemies = EnemyManager::instance.get();
    PlatformManager* platforms = PlatformManager::instance.get();
    ScoreManager* score = ScoreManager::instance.get();
    const int bonus = enemies ? enemies->finishBonus : 0;
    const bool bossLevel = platforms && platforms->isBossLevel;
    const bool finish = platforms && platforms->isFinish;
    const bool over = score && score->gameOver;
    Text* text = bonusText.get();

    if (!bossLevel && finish && !over && bonus >= 1) {
        object().SetLocalScale({1, 1, 0});
    } else {
        // Hiding sets the X scale to 0 and leaves the object active; this update goes on testing
        // whether to show it again.
        object().SetLocalScale({0, 1, 0});
        if (text) text->color = Color::white();
    }
    if (text) text->SetText("x" + std::to_string(bonus));
    // The higher limit is tested first, since a bonus of 60 would also pass the test for 25. Each
    // offset starts from the stored rest position, so the shake cannot drift.
    if (bonus >= 50) {
        if (text) text->color = Color::red();
        SetTextPosition(bonusTextStartPos + Random::onUnitSphere() * 8);
    } else if (bonus >= 25) {
        if (text) text->color = kYellow;
        SetTextPosition(bonusTextStartPos + Random::onUnitSphere() * 4);
    }
}

Vector3 FinishBonus::TextPosition() const {
    SceneObject* o = bonusTextObj.get();
    if (!o) return {};
    // SetTextPosition makes the same choice, so a position read here is written back in the same
    // units.
    if (RectTransform* rt = o->GetBehaviour<RectTransform>())
        return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    return o->position();
}

void FinishBonus::SetTextPosition(Vector3 p) {
    SceneObject* o = bonusTextObj.get();
    if (!o) return;
    if (RectTransform* rt = o->GetBehaviour<RectTransform>())
        rt->anchoredPosition = {p.x, p.y};
    else
        o->SetPosition(p);
}
