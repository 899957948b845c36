// Makes the kit's behaviours loadable from scene and template files.
#pragma once

// Registers every kit behaviour under its class name; calling it again does nothing new.
void RegisterKitTypes();
