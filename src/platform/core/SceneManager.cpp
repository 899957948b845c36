/*
 * Loads, activates and tears down the scenes of one world. Asynchronous loads and unloads wait in
 * pending_ for Progress, while LoadSceneNow, LoadSceneFromJson and CreateScene act at once; a
 * successful load by either route ends in Commit. Roots are read detached through one reader
 * shared by all worlds, so a file that fails to read leaves loaded_ as it was. Kept objects and
 * templates sit in two scenes outside loaded_, so counting, lookup and single-mode loads pass over
 * them.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>

namespace {

SceneReader g_reader;

} // namespace

void SceneManager::SetReader(const SceneReader& reader) {
    g_reader = reader;
}

// Requires all three functions to be set, so callers can use any of them without a null check of
// their own.
const SceneReader* SceneManager::Reader(std::string& error) {
    if (g_reader.readFile && g_reader.readJson && g_reader.readTemplate) return &g_reader;
    error = "scene files cannot be read: no scene reader is installed (RegisterEngineTypes "
            "installs the data module's)";
    return nullptr;
}

// The two built-in scenes take handles 0 and -1; nextHandle_ starts at 1, so no committed scene
// shares them.
SceneManager::SceneManager(World& world)
    : world_(world), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, 0)),
      templates_(std::make_unique<Scene>("Templates", -1, -1)) {
    persistent_->loaded_ = true;
    templates_->holdsTemplates_ = true;
}

// Defined here because the header only declares SceneObject, and destroying the staged roots in
// pending_ needs the full type.
SceneManager::~SceneManager() = default;

void SceneManager::SetSceneList(std::vector<std::string> paths) {
    list_ = std::move(paths);
}

std::string SceneManager::ScenePathAt(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < sceneCountInBuildSettings() ? list_[buildIndex]
                                                                       : std::string();
}

bool SceneManager::MakeSceneText(const std::string& path, std::string& text,
                                 std::string& error) const {
    if (!IsMadeScene(path)) {
        error = path + ": no scene of this name is made by code";
        return false;
    }
    // A source that sets `owns` must set `make` as well, since it is called here without a test.
    return source_.make(path, text, error);
}

Scene* SceneManager::GetSceneAt(int index) const {
    return index >= 0 && index < sceneCount() ? loaded_[index].get() : nullptr;
}

// The first match in load order wins. Scenes outside the list all carry -1, so asking for -1 finds
// the oldest of them.
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (auto& s : loaded_)
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) const {
    for (auto& s : loaded_)
        if (s->path() == path) return s.get();
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // persistent_ is marked loaded, so the isLoaded test alone would let it through.
    if (!scene || !scene->isLoaded() || scene == persistent_.get() || scene == templates_.get())
        return false;
    active_ = scene;
    return true;
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string path = ScenePathAt(buildIndex);
    if (path.empty()) {
        AsyncOperation op;
        Log::Error("no scene at position " + std::to_string(buildIndex) + " of the scene list");
        op.Complete("no scene at position " + std::to_string(buildIndex));
        return op;
    }
    return Enqueue(Pending::Kind::Load, path, buildIndex, mode, nullptr);
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& path, LoadSceneMode mode) {
    // The list position is fixed now; a later SetSceneList does not change it. A bad path shows up
    // only when Progress reads the file.
    return Enqueue(Pending::Kind::Load, path, ListIndexOf(path), mode, nullptr);
}

int SceneManager::ListIndexOf(const std::string& path) const {
    for (int i = 0; i < sceneCountInBuildSettings(); ++i)
        if (list_[i] == path) return i;
    return -1;
}

AsyncOperation SceneManager::Enqueue(Pending::Kind kind, std::string path, int buildIndex,
                                     LoadSceneMode mode, Scene* target) {
    Pending p;
    p.kind = kind;
    p.path = std::move(path);
    p.buildIndex = buildIndex;
    p.mode = mode;
    p.target = target;
    pending_.push_back(std::move(p));
    // p has been moved from, so the operation is copied from the queued entry, the one Progress
    // will complete.
    return pending_.back().op;
}

AsyncOperation SceneManager::UnloadSceneAsync(int buildIndex) {
    return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}

AsyncOperation SceneManager::UnloadSceneAsync(const std::string& path) {
    return UnloadSceneAsync(GetSceneByPath(path));
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene* scene) {
    if (!scene || !scene->isLoaded()) {
        AsyncOperation op;
        Log::Warning("unload of a scene that is not loaded");
        op.Complete("the scene is not loaded");
        return op;
    }
    return Enqueue(Pending::Kind::Unload, scene->path(), scene->buildIndex(),
                   LoadSceneMode::Additive, scene);
}

Scene* SceneManager::Commit(std::string path, int buildIndex,
                            std::vector<std::unique_ptr<SceneObject>> roots) {
    // Makes world_ the current world for the code that activation and the event run.
    CurrentWorldScope current(world_);
    auto scene = std::make_unique<Scene>(std::move(path), buildIndex, nextHandle_++);
    Scene* s = scene.get();
    s->loaded_ = true;
    loaded_.push_back(std::move(scene));
    // Set before activation, so code run by the new roots already finds an active scene.
    if (!active_) active_ = s;
    std::vector<SceneObject*> live;
    for (auto& r : roots) {
        r->scene_ = s;
        live.push_back(r.get());
        s->roots_.push_back(std::move(r));
    }
    // Runs once every root is in the scene, so the first to activate can find the others. `live`
    // is a separate list, unaffected if activation changes roots_.
    world_.ActivateRoots(live);
    sceneLoaded.Invoke(s);
    return s;
}

void SceneManager::Unload(Scene& scene) {
    CurrentWorldScope current(world_);
    scene.loaded_ = false;
    // Takes roots from the back, each off the list before it is destroyed. The list is tested
    // again each round, so a root added during teardown goes too.
    while (!scene.roots_.empty()) {
        std::unique_ptr<SceneObject> root = std::move(scene.roots_.back());
        scene.roots_.pop_back();
        world_.DestroyNow(std::move(root));
    }
    Scene* s = &scene;
    if (active_ == s) active_ = nullptr;
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& p) { return p.get() == s; });
    // Keeps the scene alive through sceneUnloaded; it is freed on return, so handlers must not
    // store the pointer. persistent_ is not in loaded_ and stays with its owner.
    std::unique_ptr<Scene> keep;
    if (it != loaded_.end()) {
        keep = std::move(*it);
        loaded_.erase(it);
    }
    if (!active_ && !loaded_.empty()) active_ = loaded_.front().get();
    sceneUnloaded.Invoke(s);
}

Scene* SceneManager::CreateScene(std::string name) {
    return Commit(std::move(name), -1, {});
}

Scene* SceneManager::LoadSceneNow(const std::string& path, std::string* error) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::string err;
    const SceneReader* reader = Reader(err);
    if (!reader || !reader->readFile(world_, path, roots, err)) {
        Log::Error(err);
        if (error) *error = err;
        return nullptr;
    }
    return Commit(path, ListIndexOf(path), std::move(roots));
}

Scene* SceneManager::LoadSceneFromJson(const std::string& json, const std::string& name,
                                       std::string* error) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::string err;
    const SceneReader* reader = Reader(err);
    if (!reader || !reader->readJson(world_, json, name, roots, err)) {
        Log::Error(err);
        if (error) *error = err;
        return nullptr;
    }
    // The name serves as the path, and the index is -1 even if the scene list holds that name.
    return Commit(name, -1, std::move(roots));
}

SceneObject* SceneManager::LoadTemplate(const std::string& path, std::string* error) {
    if (auto it = templateByPath_.find(path); it != templateByPath_.end()) return it->second;
    std::string err;
    const SceneReader* reader = Reader(err);
    std::unique_ptr<SceneObject> root = reader ? reader->readTemplate(world_, path, err) : nullptr;
    // A failure is not remembered, so the next call tries the file again. Unlike scene loads, it
    // is not logged here.
    if (!root) {
        if (error) *error = err;
        return nullptr;
    }
    SceneObject* r = root.get();
    r->scene_ = templates_.get();
    templates_->roots_.push_back(std::move(root));
    templateByPath_[path] = r;
    return r;
}

std::vector<std::string> SceneManager::templatePaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, root] : templateByPath_)
        paths.push_back(path);
    return paths;
}

// A load takes two passes and an unload one: queue a load of A, then an unload of B in frame 10,
// and B goes at the end of frame 10, A goes live at the end of frame 11.
void SceneManager::Progress() {
    // Handlers run below may queue more work; taking the queue first keeps them from changing the
    // vector being looped over.
    std::vector<Pending> work = std::move(pending_);
    pending_.clear();
    std::vector<Pending> later;
    for (Pending& p : work) {
        if (p.kind == Pending::Kind::Unload) {
            if (p.target && p.target->isLoaded() && GetSceneByPath(p.path) == p.target)
                Unload(*p.target);
            p.op.Complete();
            continue;
        }
        if (p.stage == 0) {
            std::string err;
            const SceneReader* reader = Reader(err);
            if (!reader || !reader->readFile(world_, p.path, p.staged, err)) {
                Log::Error(err);
                p.staged.clear();
                p.op.Complete(err);
                continue;
            }
            p.stage = 1;
            p.op.state_->progress = 0.9f;
            later.push_back(std::move(p));
            continue;
        }
        // Old scenes go only now that the new one has been read, so a failed single load leaves
        // them in place. Emptying loaded_ clears active_, and Commit then makes the new scene
        // active.
        if (p.mode == LoadSceneMode::Single)
            while (!loaded_.empty())
                Unload(*loaded_.back());
        Scene* s = Commit(p.path, p.buildIndex, std::move(p.staged));
        p.op.state_->scene = s;
        p.op.Complete();
    }
    // Work queued during this pass goes behind the staged loads and gets its first turn in the
    // next pass.
    for (Pending& p : pending_)
        later.push_back(std::move(p));
    pending_ = std::move(later);
}

void SceneManager::UnloadAllNow() {
    pending_.clear();
    while (!loaded_.empty())
        Unload(*loaded_.back());
    Unload(*persistent_);
    // Cleared before the roots it points to are destroyed. Templates go last, so they outlive the
    // objects of every scene.
    templateByPath_.clear();
    while (!templates_->roots_.empty()) {
        std::unique_ptr<SceneObject> root = std::move(templates_->roots_.back());
        templates_->roots_.pop_back();
        world_.DestroyNow(std::move(root));
    }
}
