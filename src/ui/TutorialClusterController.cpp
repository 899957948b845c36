/*
 * Polls its platform cluster on each fixed update and, when no enemy is left, runs the tutorial's
 * current step and moves the step number on. The addStep flag is the gate: a delayed callback
 * opens it and the advance closes it.
 */
#include "ui/TutorialClusterController.h"

#include "arena/PlatformCluster.h"
#include "kit/CoroutineTemplate.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "ui/TutorialUI.h"

namespace {
// Seconds after creation before a controller may advance the tutorial.
constexpr float kArmDelay = 0.2f;
} // namespace

void TutorialClusterController::OnCreate() {
    addStep = false;
    CoroutineTemplate::WaitAndDoCoroutine(*this, kArmDelay, [this] { addStep = true; });
    platClus = object().GetBehaviour<PlatformCluster>();
    if (!platClus)
        Log::Warning("TutorialClusterController on \"" + object().name +
                         "\" has no PlatformCluster beside it, so it never advances the tutorial",
                     this);
}

void TutorialClusterController::OnFixedUpdate() {
    if (!addStep || !platClus || platClus->enemiesLeft > 0) return;
    TutorialUI* tutorial = TutorialUI::instance.get();
    // The flag stays set here, so the next fixed update tries again.
    if (!tutorial) return;
    // The enemy count can stay at 0, so without this each fixed update would advance another step.
    addStep = false;
    tutorial->DoStep(tutorial->taskStep());
    tutorial->SetTaskStep(tutorial->taskStep() + 1);
}
