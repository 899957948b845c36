// The hold hint: a hand that presses, sways right, left and back to the middle
// with the finger down, releases and rests, over and over. The sway moves the
// hand's pivot, so its position stays untouched.
#pragma once

#include "platform/ui/RectTransform.h"
#include "ui/TutorialItem.h"

namespace Kestrel::UI {

class Tutorial_HoldToMove : public TutorialItem {
public:
    Ref<RectTransform> hand; // the hand picture
    float moveTime = 1;      // seconds of the whole sway
    float pressTime = 0.25f; // seconds of the press, and of the release
    float interval = 0.5f;   // seconds of rest between two cycles

    void fields(FieldVisitor& v) override;

    // Shows the hint and starts a cycle every 2 moveTime + 2 pressTime + interval.
    void Play() override;

private:
    void Cycle();
    void SetPivotX(float x);
};

} // namespace Kestrel::UI
