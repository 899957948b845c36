// Chooses the hint of each level: when a level starts loading it plays the
// hint listed at that level number, and the player's next touch hides it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "ui/TutorialItem.h"

#include <vector>

class GameC;
class InputSystem;

namespace Kestrel::UI {

class TutorialController : public Behaviour {
public:
    // Entry n plays when level n starts loading (so entry 0 never plays);
    // entries may be empty.
    std::vector<Ref<TutorialItem>> tutorialItems;
    int currentTutorialNumber = 0; // the entry last played

    void fields(FieldVisitor& v) override;

    // Stops the current entry if it still shows, then plays the entry at
    // `levelNumber` when the list has one there.
    void ShowTutorial(int levelNumber);
    // Stops the current entry; every touch calls it, also when nothing plays.
    void HideTutorial();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    TutorialItem* CurrentItem() const; // the entry at currentTutorialNumber, or none
    Ref<GameC> game_;
    Ref<InputSystem> input_;
    EventSubscription levelSubscription_;
    EventSubscription touchSubscription_;
};

} // namespace Kestrel::UI
