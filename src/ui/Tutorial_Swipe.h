// The swipe hint: a hand that slides right fading out, reappears in the middle,
// slides left fading out, and starts again every moveTime. The slide moves the
// hand's pivot, so its position stays untouched.
#pragma once

#include "platform/ui/Graphic.h"
#include "ui/TutorialItem.h"

namespace Kestrel::UI {

class Tutorial_Swipe : public TutorialItem {
public:
    Ref<Image> hand;    // the hand picture
    float moveTime = 1; // seconds of one pair of swipes, and the period of the cycle

    void fields(FieldVisitor& v) override;

    // Shows the hint and starts a pair of swipes every moveTime.
    void Play() override;

private:
    void Cycle();
    void Apply(float pivotX, float alpha);
};

} // namespace Kestrel::UI
