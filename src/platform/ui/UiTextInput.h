// Internal: the system's text input (the on-screen keyboard on touch devices).
#pragma once

void StartSystemTextInput();
void StopSystemTextInput();
