/*
 * Drives the step panels of a tutorial level. The panels are children of an overlay owned by the
 * main screen: OnCreate looks them up, OnStart shows the first, and DoStep swaps them when called.
 * From the finish on, OnUpdate grants the arrows once and then waits for the game over to hide the
 * panels.
 */
#include "ui/TutorialUI.h"

#include "archery/ArrowManager.h"
#include "arena/PlatformManager.h"
#include "arena/ScoreManager.h"
#include "platform/core/Log.h"
#include "ui/MenuUI.h"

#include <string>

namespace {

// The arrows a tutorial leaves the player for the finish, whatever was left.
constexpr int kFinishArrows = 5;

// Unset references are skipped, so the level still runs when OnCreate found no overlay.
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

} // namespace

void TutorialUI::OnCreate() {
    instance.Claim(*this);
    Kestrel::UI::MenuUI* menu = Kestrel::UI::MenuUI::Instance();
    if (!menu || !menu->tutorialPanel) {
        Log::Warning("TutorialUI: the main screen has no tutorial overlay, so no step panel shows",
                     this);
    } else {
        tutorial = menu->tutorialPanel;
        aimPanel = tutorial->GetChild(0);
        boosterPanel = tutorial->GetChild(1);
        finishPanel = tutorial->GetChild(2);
        if (tutorial->childCount() < 3)
            Log::Warning("TutorialUI: the tutorial overlay has " +
                             std::to_string(tutorial->childCount()) +
                             " panels; the aim, booster and finish panels are its first three",
                         this);
    }
    _taskStep = 1;
}

void TutorialUI::OnStart() {
    SetActive(tutorial, true);
    SetActive(aimPanel, true);
    SetActive(boosterPanel, false);
    SetActive(finishPanel, false);
}

// Does not read or advance `_taskStep`; the caller passes the step and keeps the count through
// SetTaskStep.
void TutorialUI::DoStep(int step) {
    switch (step) {
    case 1:
        SetActive(aimPanel, false);
        SetActive(boosterPanel, true);
        break;
    case 2:
        SetActive(boosterPanel, false);
        SetActive(finishPanel, true);
        break;
    default:
        break;
    }
}

void TutorialUI::OnUpdate() {
    PlatformManager* platforms = PlatformManager::instance.get();
    if (!platforms || !platforms->isFinish) return;
    // Done once: setting the amount every frame would refill the arrows the player shoots.
    if (!changeArrows) {
        if (ArrowManager* arrows = ArrowManager::instance.get())
            arrows->arrowsAmount = kFinishArrows;
        changeArrows = true;
        return;
    }
    ScoreManager* score = ScoreManager::instance.get();
    if (score && score->gameOver) {
        SetActive(aimPanel, false);
        SetActive(boosterPanel, false);
        SetActive(finishPanel, false);
    }
}

void TutorialUI::OnDisable() {
    // The overlay belongs to the main screen and would otherwise stay on after this object is
    // disabled.
    SetActive(tutorial, false);
}
