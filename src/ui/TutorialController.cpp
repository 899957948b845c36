#include "ui/TutorialController.h"

#include "flow/GameC.h"
#include "flow/InputSystem.h"
#include "platform/core/SceneObject.h"

namespace Kestrel::UI {

void TutorialController::fields(FieldVisitor& v) {
    v("tutorialItems", tutorialItems);
    v("currentTutorialNumber", currentTutorialNumber);
}

void TutorialController::OnStart() {
    game_ = GameC::Instance();
    if (game_)
        levelSubscription_ =
            game_->OnLevelStartLoading.Add([this](int level) { ShowTutorial(level); }, this);
    input_ = InputSystem::Instance();
    if (input_) touchSubscription_ = input_->OnTouch.Add([this] { HideTutorial(); }, this);
    for (const Ref<TutorialItem>& item : tutorialItems)
        if (item) item->Stop();
}

void TutorialController::OnDestroy() {
    // At the end of a run the game controller or the input system may be gone
    // first; then there is nothing left to unsubscribe from.
    if (game_) game_->OnLevelStartLoading.Remove(levelSubscription_);
    if (input_) input_->OnTouch.Remove(touchSubscription_);
}

void TutorialController::ShowTutorial(int levelNumber) {
    // A hint nobody touched away (the player only pressed buttons) would
    // otherwise stay on screen under the next level's, beyond any touch's reach.
    if (TutorialItem* current = CurrentItem(); current && current->object().activeSelf())
        current->Stop();
    if (levelNumber < 0 || levelNumber >= static_cast<int>(tutorialItems.size())) return;
    currentTutorialNumber = levelNumber;
    if (const Ref<TutorialItem>& item = tutorialItems[static_cast<size_t>(levelNumber)])
        item->Play();
}

void TutorialController::HideTutorial() {
    if (TutorialItem* current = CurrentItem()) current->Stop();
}

TutorialItem* TutorialController::CurrentItem() const {
    if (currentTutorialNumber < 0 ||
        currentTutorialNumber >= static_cast<int>(tutorialItems.size()))
        return nullptr;
    return tutorialItems[static_cast<size_t>(currentTutorialNumber)].get();
}

} // namespace Kestrel::UI
