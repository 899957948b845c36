// Every game behaviour class, made loadable from scene and template files in
// one call. Each game folder keeps its own list (its <Folder>Types.cpp); this
// header gathers them for the app and for every test world.
#pragma once

// Registers every game behaviour under its class name; calling it again is harmless.
void RegisterGameTypes();

// The list of one game folder each.
namespace game_types {
void Kit();
void Flow();
void Camera();
void Archery();
void Arena();
void Ui();
} // namespace game_types
