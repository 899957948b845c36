// The tap hint: a hand that presses and lets go while a ring flashes under the
// finger at the deepest point of the press, then rests, over and over.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/GraphicColor.h"
#include "ui/TutorialItem.h"

namespace Kestrel::UI {

class Tutorial_TapToPlay : public TutorialItem {
public:
    Ref<RectTransform> hand; // the hand picture
    Ref<Image> circle;       // the ring under the finger
    float moveTime = 0.4f;   // seconds of the press, and of the release
    float interval = 0.6f;   // seconds of rest between two cycles

    void fields(FieldVisitor& v) override;

    // Shows the hint with the ring clear and starts a tap every 2 moveTime + interval.
    void Play() override;

private:
    void Cycle();

    GraphicColor circleColor_; // the ring as the recolouring routine sees it
};

} // namespace Kestrel::UI
