// One level on the level road: its number, its best stars, a boss badge, and
// whether it is done, the one to play now, or not reached yet (locked).
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/StarsUI.h"

namespace Kestrel::UI {

class RoadLevelUI : public Behaviour {
public:
    enum class State { Done, Current, Locked };

    Ref<Button> button;                   // designer-set: opens the level
    Ref<Image> face;                      // designer-set: coloured by the state
    Ref<Text> numberText;                 // designer-set
    Ref<StarsUI> stars;                   // designer-set: the best stars, shown when done
    Ref<SceneObject> bossBadge;           // designer-set: on for a boss level
    Ref<SceneObject> lockIcon;            // designer-set: on while locked
    Ref<SceneObject> currentRing;         // designer-set: on for the level to play now
    std::vector<Ref<RectTransform>> dots; // designer-set: the path towards the next level
    Color doneColor{0.22f, 0.76f, 0.45f, 1};
    Color currentColor{1, 0.79f, 0.16f, 1};
    Color lockedColor{0.29f, 0.35f, 0.45f, 1};

    void fields(FieldVisitor& v) override;

    // Shows level `number` in `state` with `bestStars`.
    void Set(int number, State state, int bestStars, bool boss);
    // Lays the path's dots evenly between this level's face and the next one's,
    // `toNext` canvas units away; none shows when `show` is false (the last level).
    void SetPath(Vector2 toNext, bool show);

    int number() const { return number_; }
    State state() const { return state_; }

private:
    int number_ = 0;
    State state_ = State::Locked;
};

} // namespace Kestrel::UI
