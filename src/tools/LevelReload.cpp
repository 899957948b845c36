#include "tools/LevelReload.h"

#include "flow/GameC.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"
#include "platform/services/LogWindow.h"

#include <algorithm>
#include <system_error>

namespace {

// The file's last change, or the smallest time when it cannot be read.
std::filesystem::file_time_type Stamp(const std::string& path) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(path, ec);
    return ec ? std::filesystem::file_time_type::min() : t;
}

void RestartThroughTheGame() {
    if (GameC* game = GameC::Instance()) game->RestartLevel();
}

} // namespace

LevelReloader::LevelReloader(int everyFrames, std::function<void()> restart)
    : everyFrames_(everyFrames < 1 ? 1 : everyFrames),
      restart_(restart ? std::move(restart) : RestartThroughTheGame) {}

std::string LevelReloader::OpenLevel(World& world) {
    SceneManager& scenes = world.scenes();
    // The main scene is entry 0 of the list; a level is any later entry.
    for (int i = 0; i < scenes.sceneCount(); ++i)
        if (Scene* s = scenes.GetSceneAt(i); s && s->buildIndex() > 0) return s->path();
    return "";
}

namespace {

// An error line in the engine log and in the log window, which opens for it.
void NotReloaded(World& world, const std::string& error) {
    if (LogWindow* log = world.GetSystem<LogWindow>())
        log->AddLine("not reloaded", error, "Reload", Color::red(), LogLevel::Error);
    else
        Log::Error("not reloaded: " + error);
}

} // namespace

bool LevelReloader::ChangesLoad(World& world, const std::string& level, bool levelChanged,
                                const std::vector<std::string>& templates) {
    std::string error;
    for (const std::string& path : templates)
        if (!ReadTemplateFile(world, path, error)) {
            NotReloaded(world, error);
            return false;
        }
    if (levelChanged) {
        std::vector<std::unique_ptr<SceneObject>> roots;
        if (!ReadSceneFile(world, level, roots, error)) {
            NotReloaded(world, error);
            return false;
        }
    }
    return true;
}

void LevelReloader::EndOfFrame(World& world) {
    if (++frame_ % everyFrames_ != 0) return;
    const std::string level = OpenLevel(world);
    if (level.empty()) {
        // Templates loaded while no level is open belong to the main scene,
        // which a level restart does not rebuild: they are not watched.
        for (std::string& path : world.scenes().templatePaths())
            mainTemplates_.insert(std::move(path));
        return;
    }
    const std::string dir = world.assetsDir() + "/";
    std::vector<std::string> watched;
    for (std::string& path : world.scenes().templatePaths())
        if (!mainTemplates_.count(path)) watched.push_back(std::move(path));
    // A generated level is made from the generator's data files: those are its files.
    const std::vector<std::string> levelFiles =
        world.scenes().IsMadeScene(level) ? std::vector<std::string>{kCurveFile, kPiecesFile}
                                          : std::vector<std::string>{level};
    watched.insert(watched.end(), levelFiles.begin(), levelFiles.end());
    if (level != level_) {
        // A new level is open (or the first): these are the stamps to compare with.
        level_ = level;
        stamps_.clear();
    }
    bool levelChanged = false;
    std::vector<std::string> changedTemplates;
    for (const std::string& path : watched) {
        const auto now = Stamp(dir + path);
        auto [it, added] = stamps_.emplace(path, now);
        if (added || it->second == now) continue;
        it->second = now;
        if (std::find(levelFiles.begin(), levelFiles.end(), path) != levelFiles.end())
            levelChanged = true;
        else
            changedTemplates.push_back(path);
    }
    if (!levelChanged && changedTemplates.empty()) return;
    if (!ChangesLoad(world, level, levelChanged, changedTemplates)) {
        if (LogWindow* log = world.GetSystem<LogWindow>()) log->visible = true;
        return;
    }
    for (const std::string& path : changedTemplates)
        world.scenes().ForgetTemplate(path);
    ++reloads_;
    Log::Info("reloaded " + level + " after a change to " +
              (levelChanged ? level : changedTemplates.front()));
    restart_();
}
