#include "ui/Tutorial_Swipe.h"

#include "kit/CoroutineTemplate.h"
#include "kit/Extensions.h"
#include "platform/ui/RectTransform.h"

#include <memory>

namespace Kestrel::UI {

using namespace CoroutineTemplate;

void Tutorial_Swipe::fields(FieldVisitor& v) {
    v("hand", hand);
    v("moveTime", moveTime);
}

void Tutorial_Swipe::Play() {
    TutorialItem::Play();
    if (!Requires(hand, "hand")) return;
    RepeatCoroutine(*this, moveTime, [this](int) { Cycle(); });
}

void Tutorial_Swipe::Cycle() {
    const auto eased =
        std::make_shared<Settings>(false, 0.0f, false, false, 0.0f, EaseInOutCurve());
    const float half = moveTime * 0.5f;
    auto head = LerpCoroutine(
        *this, true, half, 1.0f, 0.0f, [this](float p) { Apply(p * 0.5f, p); }, {}, eased);
    // Made in the plain form, so its first value (the middle, opaque) shows at
    // once; linking it pauses it until the head has run.
    auto back = LerpCoroutine(
        *this, half, 0.0f, 1.0f, [this](float p) { Apply(0.5f + p * 0.5f, 1 - p); }, {}, eased);
    head->Then(back);
}

void Tutorial_Swipe::Apply(float pivotX, float alpha) {
    if (!hand) return;
    if (RectTransform* rt = hand->rectTransform()) rt->pivot = Vector2(pivotX, 0.5f);
    hand->color = Extensions::WithAlpha(hand->color, alpha);
}

} // namespace Kestrel::UI
