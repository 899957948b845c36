// The step panels of a tutorial level: the aim panel first, then the booster
// panel, then the finish panel, switched by the level's cluster controllers.
// At the finish it leaves the player five arrows; when the level is over it
// hides the panels, and when the level goes it hides the whole overlay.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorldInstance.h"

class TutorialUI : public Behaviour {
public:
    // The live tutorial, reached by the cluster controllers.
    static inline WorldInstance<TutorialUI> instance;

    Ref<SceneObject> tutorial;     // the overlay of the main screen
    Ref<SceneObject> aimPanel;     // its child 0
    Ref<SceneObject> boosterPanel; // its child 1
    Ref<SceneObject> finishPanel;  // its child 2
    bool changeArrows = false;     // the finish arrows have been granted

    // The number of the next step to perform.
    int taskStep() const { return _taskStep; }
    void SetTaskStep(int step) { _taskStep = step; }

    // Step 1: aim panel off, booster panel on. Step 2: booster panel off,
    // finish panel on. Any other step changes nothing.
    void DoStep(int taskStep);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    int _taskStep = 1;
};
