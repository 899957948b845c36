// The project file (assets/project.json): the scene list, main scene first,
// and the names of the object layers.
//   { "scenes": ["scenes/main.json", "scenes/level1.json"],
//     "layers": { "8": "Ground", "9": "Trajectory" } }
// Sections read by other engine modules may stand beside these.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

class World;

// Reads the file (a path relative to the assets folder) into the world; on
// failure leaves the world unchanged and explains in `error`.
bool LoadProject(World& world, const std::string& path, std::string& error,
                 nlohmann::ordered_json* document = nullptr);
