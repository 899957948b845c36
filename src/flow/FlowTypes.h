// Makes the game-flow behaviours loadable from scene files.
#pragma once

// Registers GameC, LevelsController, SceneLevelsProvider, LevelTester and InputSystem under
// their class names; calling it again does nothing new.
void RegisterFlowTypes();
