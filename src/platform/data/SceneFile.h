// Scene and template files. A scene file is {"objects": [object, ...]}; a
// template file is one object. An object:
//   { "id": "p1", "name": "Platform", "tag": "Ground", "layer": "Ground",
//     "active": true, "position": [0, 0, 24], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "behaviours": [ { "type": "EnemySpawner", "enabled": true, "enemiesInRow": 3 } ],
//     "children": [ object, ... ] }
// or a template instance with overrides:
//   { "template": "templates/platform.json", "name": "Platform 2", "position": [0, 0, 24],
//     "set": { "EnemySpawner": { "enemiesInRow": 3 }, "Child/Path:Type": { ... } } }
// Rotation is Euler degrees; position, rotation and scale are local. Reference
// fields take {"ref": "id"} (an object of the same file, "id/child/path" for one
// of its descendants) with "component": "Type" for a behaviour, a template path,
// or null. A file that fails names itself, the JSON pointer and what was
// expected, and leaves nothing behind. File paths are relative to the world's
// assets folder and must stay inside it; files are read up to a size limit.
// A path the scene manager's source makes (SceneManager::SetSceneSource) is
// read from the text the source gives.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class World;
class SceneObject;

bool ReadSceneFile(World& world, const std::string& name,
                   std::vector<std::unique_ptr<SceneObject>>& roots, std::string& error);
bool ReadSceneJson(World& world, std::string_view text, const std::string& name,
                   std::vector<std::unique_ptr<SceneObject>>& roots, std::string& error);
std::unique_ptr<SceneObject> ReadTemplateFile(World& world, const std::string& name,
                                              std::string& error);
std::unique_ptr<SceneObject> ReadTemplateJson(World& world, std::string_view text,
                                              const std::string& name, std::string& error);
