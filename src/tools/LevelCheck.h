// The level designers' check: loads a scene headless and tells what keeps it
// from being a playable level, each problem with its file and JSON pointer.
#pragma once

#include <string>
#include <vector>

class World;

struct LevelProblem {
    std::string file;    // the scene, as named in the project's list
    std::string pointer; // where in the file ("" for the whole file)
    std::string message; // what is wrong
};

// "file: /pointer: message", one line.
std::string FormatProblem(const LevelProblem& problem);

// Loads the scene file at `path` (relative to the assets folder) into `world`,
// which should be fresh, and checks it as a level.
std::vector<LevelProblem> CheckLevelFile(World& world, const std::string& path);
// The same for the text of a scene file named `name`.
std::vector<LevelProblem> CheckLevelJson(World& world, const std::string& text,
                                         const std::string& name);

// `volley --check-levels`: checks every level of the project's scene list (all
// but the first, the main scene) in a world of its own, prints one line per
// problem and returns 0 when every level is sound, 2 otherwise.
int RunLevelCheck(const std::string& assetsDir);
