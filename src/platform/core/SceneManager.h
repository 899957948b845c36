// Scenes of one world: the scene list (position 0 is the main scene), the
// loaded scenes in load order, the active scene, asynchronous additive loads
// and unloads, and the store of loaded templates.
#pragma once

#include "platform/core/AsyncOperation.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneReader.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class World;
class SceneObject;

enum class LoadSceneMode { Additive, Single };

// Scenes that code makes instead of reading them from files (the game's
// generated levels): `owns` tells the paths it makes, `make` writes the text
// of one, or `error` and false.
struct SceneSource {
    std::function<bool(const std::string& path)> owns;
    std::function<bool(const std::string& path, std::string& text, std::string& error)> make;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // The reader of scene and template files for every world (the data module's).
    static void SetReader(const SceneReader& reader);

    void SetSceneList(std::vector<std::string> paths);
    int sceneCountInBuildSettings() const { return static_cast<int>(list_.size()); }
    // The path at a list position, or "" outside the list.
    std::string ScenePathAt(int buildIndex) const;

    // Every read of a scene path the source owns takes its text from the source.
    void SetSceneSource(SceneSource source) { source_ = std::move(source); }
    bool IsMadeScene(const std::string& path) const { return source_.owns && source_.owns(path); }
    // The text of a made scene; false with `error` set when it cannot be made.
    bool MakeSceneText(const std::string& path, std::string& text, std::string& error) const;

    // Loaded scenes in load order (templates and kept objects are not counted).
    int sceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetSceneByPath(std::string_view path) const;
    // The scene new objects go into. The first scene loaded becomes active.
    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);

    // A load is read at the end of this frame and goes live at the end of the
    // next; an unload happens at the end of this frame.
    AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Additive);
    AsyncOperation LoadSceneAsync(const std::string& path,
                                  LoadSceneMode mode = LoadSceneMode::Additive);
    AsyncOperation UnloadSceneAsync(int buildIndex);
    AsyncOperation UnloadSceneAsync(const std::string& path);
    AsyncOperation UnloadSceneAsync(Scene* scene);

    // A new empty loaded scene (used when objects are made with no scene loaded).
    Scene* CreateScene(std::string name);
    // Loads at once (start-up, tests). On a broken file: nullptr, the error
    // logged and written to `error`, nothing of the scene left behind.
    Scene* LoadSceneNow(const std::string& path, std::string* error = nullptr);
    Scene* LoadSceneFromJson(const std::string& json, const std::string& name,
                             std::string* error = nullptr);

    // A template by path, loaded once and kept; nullptr with `error` set on failure.
    SceneObject* LoadTemplate(const std::string& path, std::string* error = nullptr);
    Scene& templateScene() { return *templates_; }
    // The paths of the templates loaded so far.
    std::vector<std::string> templatePaths() const;
    // Makes the next LoadTemplate of `path` read its file again; the copy
    // loaded before stays alive for what already refers to it.
    void ForgetTemplate(const std::string& path) { templateByPath_.erase(path); }
    Scene& persistentScene() { return *persistent_; }

    Event<Scene*> sceneLoaded;
    Event<Scene*> sceneUnloaded;

    // Advances pending operations; run by the world at the end of each frame.
    void Progress();
    // Tears down every scene at once (world shutdown).
    void UnloadAllNow();

private:
    struct Pending {
        enum class Kind { Load, Unload } kind = Kind::Load;
        std::string path;
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Additive;
        AsyncOperation op;
        Scene* target = nullptr;
        int stage = 0;
        std::vector<std::unique_ptr<SceneObject>> staged;
    };
    AsyncOperation Enqueue(Pending::Kind kind, std::string path, int buildIndex, LoadSceneMode mode,
                           Scene* target);
    int ListIndexOf(const std::string& path) const;
    Scene* Commit(std::string path, int buildIndex,
                  std::vector<std::unique_ptr<SceneObject>> roots);
    void Unload(Scene& scene);
    // The installed reader, or nullptr with `error` explaining that none is.
    static const SceneReader* Reader(std::string& error);

    World& world_;
    std::vector<std::string> list_;
    SceneSource source_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    std::map<std::string, SceneObject*> templateByPath_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    int nextHandle_ = 1;
};
