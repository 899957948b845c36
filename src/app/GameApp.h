// Runs the game: builds the world, loads the project and the main scene, and
// drives the frame loop headless or in a window.
#pragma once

#include "app/CommandLine.h"

// Returns the process exit status.
int RunGame(const Options& options);
