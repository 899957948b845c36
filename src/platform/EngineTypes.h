// Every engine behaviour class, made loadable from scene files in one call.
// Each module folder keeps its own list (its <Module>Types.cpp); this header
// gathers them, so the app and every test world make the same single call.
#pragma once

// Registers every engine behaviour under its class name and installs the
// reader of scene files; calling it again is harmless.
void RegisterEngineTypes();

// The list of one module folder each.
namespace engine_types {
void Data();
void Physics();
void Anim();
void Particles();
void Render();
void Vcam();
void Ui();
} // namespace engine_types
