// Starting the game at a chosen level (the command line's --level).
#pragma once

// Stores `level` as the player's level number, so that the first level start
// loads it and the analytics report it. Call it once the main scene (with its save system) is loaded and
// before the first frame. Returns false, with an error line, when `level` is
// below 1 or no save system is there; nothing is changed then. A level beyond
// GameData::MaxLevel is stored as that one, with a warning.
bool SetStartLevel(int level);
