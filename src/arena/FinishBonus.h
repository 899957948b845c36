// The on-screen bonus counter of a finish crowd: "x" and the finish bonus (the
// lane multipliers of the runners killed), shown from the first such kill until
// the level ends; yellow and shaking from 25, red and shaking harder from 50.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Text.h"

class FinishBonus : public Behaviour {
public:
    Ref<SceneObject> bonusTextObj; // the counter's text element
    Ref<Text> bonusText;           // the Text on bonusTextObj, found on creation
    Vector3 bonusTextStartPos;     // where the text rests; the shake is around it

    void fields(FieldVisitor& v) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // A UI element's place is its anchored position (canvas units, z 0); any
    // other object's is its world position.
    Vector3 TextPosition() const;
    void SetTextPosition(Vector3 p);
};
