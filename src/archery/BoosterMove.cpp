#include "archery/BoosterMove.h"

#include "archery/ArrowManager.h"
#include "platform/tween/Tween.h"

namespace {

// Played out, for the level's lifetime, back and forth.
constexpr int kLoops = 999999;

} // namespace

void BoosterMove::fields(FieldVisitor& v) {
    v("maxLimit", maxLimit);
    v("duration", duration);
    v("axis", axis);
}

void BoosterMove::OnStart() {
    int component = static_cast<int>(axis);
    if (component < 0 || component > 2) return;
    // The target is absolute: the other two components go to 0 as well.
    Vector3 target;
    target[component] = maxLimit;
    Tweens::MoveLocal(object(), target, duration)
        .SetEase(Ease::InOutSine)
        .SetLoops(kLoops, LoopType::Yoyo);
}

void BoosterMove::OnUpdate() {
    ArrowManager* supply = ArrowManager::instance.get();
    if (supply && supply->isArrowShoot)
        Tweens::Pause(object());
    else
        Tweens::Play(object());
}

void BoosterMove::OnDisable() {
    Tweens::Kill(object());
}
