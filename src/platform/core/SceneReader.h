// How scene and template files become objects. The scene manager reads files
// through this one reader, which the data module installs (RegisterEngineTypes
// does it), so the core never depends on the file format.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SceneObject;
class World;

struct SceneReader {
    // Builds the root objects of the scene file `path` (relative to the
    // world's assets folder, and kept inside it), detached; on failure returns
    // false with `error` set and leaves nothing behind.
    bool (*readFile)(World& world, const std::string& path,
                     std::vector<std::unique_ptr<SceneObject>>& roots,
                     std::string& error) = nullptr;
    // The same for the text of a scene file.
    bool (*readJson)(World& world, std::string_view text, const std::string& name,
                     std::vector<std::unique_ptr<SceneObject>>& roots,
                     std::string& error) = nullptr;
    // Builds the object of a template file, detached; nullptr with `error` set on failure.
    std::unique_ptr<SceneObject> (*readTemplate)(World& world, const std::string& path,
                                                 std::string& error) = nullptr;
};
