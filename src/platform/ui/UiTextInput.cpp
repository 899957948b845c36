#include "platform/ui/UiTextInput.h"

#include <SDL.h>

// Only with a video subsystem running: headless runs have no keyboard to show.
void StartSystemTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void StopSystemTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}
