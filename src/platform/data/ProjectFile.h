// The project file (assets/project.json): the scene list, main scene first,
// and the names of the object layers.
//   { "scenes": ["scenes/main.json", "scenes/level1.json"],
//     "layers": { "8": "Ground", "9": "Trajectory" } }
// Sections read by other engine modules may stand beside these.
#pragma once

#include "platform/data/Json.h"

#include <string>
#include <string_view>

class World;

// Reads the file (a path relative to the assets folder) into the world; on
// failure leaves the world unchanged and explains in `error`. `document`, when
// given, receives the whole file for the sections other modules read.
bool LoadProject(World& world, const std::string& path, std::string& error,
                 JsonDocument* document = nullptr);
// The same from the text of a project file; `name` names it in errors.
bool ReadProjectJson(World& world, std::string_view text, const std::string& name,
                     std::string& error, JsonDocument* document = nullptr);
