// A scene: a set of root objects loaded together from one scene file.
#pragma once

#include <memory>
#include <string>
#include <vector>

class SceneObject;
class World;

class Scene {
public:
    Scene(std::string path, int buildIndex, int handle)
        : path_(std::move(path)), buildIndex_(buildIndex), handle_(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& path() const { return path_; }
    // The file name without folder and extension.
    std::string name() const;
    // Position in the scene list, or -1 for scenes loaded by a path outside it.
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class World;

    std::string path_;
    int buildIndex_;
    int handle_;
    bool loaded_ = false;
    // Objects of the template store never become active.
    bool holdsTemplates_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};
