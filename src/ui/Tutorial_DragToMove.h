// The drag hint: a hand that keeps drawing a figure eight around the place it
// stood when the hint started. The two loop markers only set the figure's size.
#pragma once

#include "platform/core/SceneObject.h"
#include "ui/TutorialItem.h"

namespace Kestrel::UI {

class Tutorial_DragToMove : public TutorialItem {
public:
    Ref<SceneObject> hand;                // the hand picture that travels the figure
    Ref<SceneObject> leftInfinityCenter;  // centre of the left loop
    Ref<SceneObject> rightInfinityCenter; // centre of the right loop
    float moveTime = 3;                   // seconds per lap of the figure

    void fields(FieldVisitor& v) override;

    // Shows the hint and starts the hand on its figure.
    void Play() override;
    // Ends the figure, then hides the hint; a move already begun runs to its end.
    void Stop() override;

private:
    Routine Move();
};

} // namespace Kestrel::UI
