#include "ui/Tutorial_TapToPlay.h"

#include "kit/CoroutineTemplate.h"
#include "kit/Extensions.h"
#include "platform/core/SceneObject.h"

#include <memory>

namespace Kestrel::UI {

using namespace CoroutineTemplate;

void Tutorial_TapToPlay::fields(FieldVisitor& v) {
    v("hand", hand);
    v("circle", circle);
    v("moveTime", moveTime);
    v("interval", interval);
}

void Tutorial_TapToPlay::Play() {
    TutorialItem::Play();
    if (!Requires(hand, "hand") || !Requires(circle, "circle")) return;
    circleColor_.graphic = circle;
    circleColor_.SetColor(Extensions::WithAlpha(Color::white(), 0));
    RepeatCoroutine(*this, 2 * moveTime + interval, [this](int) { Cycle(); });
}

// The hand shrinks and grows back over 2 moveTime; the ring stays clear until
// 0.65 moveTime, is fully seen at moveTime, when the hand is smallest, and is
// clear again at 1.35 moveTime.
void Tutorial_TapToPlay::Cycle() {
    if (!hand) return;
    const auto press = std::make_shared<Settings>(false, 0.0f, true, false, 0.0f, EaseInOutCurve());
    ScaleTo(*this, hand->object(), Vector3(0.9f, 0.9f, 0.9f), moveTime, Axis::ALL, {}, press);
    const auto flash =
        std::make_shared<Settings>(false, moveTime * 0.65f, true, false, 0.0f, EaseInOutCurve());
    ChangeAlpha(*this, moveTime * 0.35f, circleColor_, 1.0f, {}, flash);
}

} // namespace Kestrel::UI
