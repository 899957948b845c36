// Makes the camera rig's behaviours loadable from scene and template files.
#pragma once

// Registers the rig behaviours under their class names; calling it again does nothing new.
void RegisterCameraTypes();
