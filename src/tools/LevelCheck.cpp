#include "tools/LevelCheck.h"
#include "tools/SceneQuery.h"

#include "GameTypes.h"
#include "archery/ArrowGate.h"
#include "archery/ArrowManager.h"
#include "archery/Bow.h"
#include "arena/Boss.h"
#include "arena/FinishEnemySpawn.h"
#include "arena/Platform.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "arena/ScoreManager.h"
#include "kit/PoolGenerator.h"
#include "platform/EngineTypes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Json.h"
#include "platform/data/ProjectFile.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// A boss has this many health stages, each with its colour.
constexpr size_t kBossStages = 10;

// Which JSON object each loaded object came from. Objects are matched by name
// (by position when the file gives none); objects a template brings along
// take the pointer of the nearest ancestor the file names.
class ObjectPointers {
public:
    ObjectPointers(const JsonView& root, const std::vector<SceneObject*>& roots) {
        Map(root.Find("objects"), roots, "/objects");
    }

    std::string Of(const SceneObject* object) const {
        for (const SceneObject* o = object; o; o = o->parent())
            if (auto it = pointers_.find(o); it != pointers_.end()) return it->second;
        return "";
    }

private:
    void Map(const JsonView& list, const std::vector<SceneObject*>& objects,
             const std::string& base) {
        if (!list.isArray()) return;
        std::set<const SceneObject*> taken;
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonView entry = list[i];
            const std::string name = entry.Find("name").String();
            SceneObject* match = nullptr;
            for (size_t k = 0; k < objects.size() && !match; ++k) {
                SceneObject* o = objects[k];
                if (taken.count(o)) continue;
                if (name.empty() ? k == i : o->name == name) match = o;
            }
            if (!match) continue;
            taken.insert(match);
            const std::string pointer = base + "/" + std::to_string(i);
            pointers_[match] = pointer;
            std::vector<SceneObject*> children;
            for (int c = 0; c < match->childCount(); ++c)
                children.push_back(match->GetChild(c));
            Map(entry.Find("children"), children, pointer + "/children");
        }
    }

    std::map<const SceneObject*, std::string> pointers_;
};

// "Player/Bow": the object's names from its root down.
std::string PathOf(const SceneObject* object) {
    std::string path;
    for (const SceneObject* o = object; o; o = o->parent())
        path = path.empty() ? o->name : o->name + "/" + path;
    return "'" + path + "'";
}

// A loader error reads "file: /pointer: what"; the pointer is split off when there is one.
LevelProblem FromLoadError(const std::string& file, const std::string& error) {
    LevelProblem p{file, "", error};
    const std::string prefix = file + ": ";
    std::string rest = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
    if (!rest.empty() && rest[0] == '/') {
        const size_t colon = rest.find(": ");
        if (colon != std::string::npos) {
            p.pointer = rest.substr(0, colon);
            rest = rest.substr(colon + 2);
        }
    }
    p.message = rest;
    return p;
}

class Checker {
public:
    Checker(std::string file, const JsonView& json, std::vector<SceneObject*> roots)
        : file_(std::move(file)), roots_(std::move(roots)), pointers_(json, roots_) {}

    std::vector<LevelProblem> Run() {
        CheckPlayer();
        CheckSupply();
        CheckTravel();
        CheckEnding();
        CheckGates();
        if (AllBehaviours<ScoreManager>(roots_).empty())
            Report(nullptr, "no ScoreManager: the level can never be won or lost");
        if (AllBehaviours<PlatformManager>(roots_).empty())
            Report(nullptr, "no PlatformManager: clusters and the finish phase have no manager");
        return std::move(problems_);
    }

private:
    void Report(const SceneObject* at, const std::string& message) {
        problems_.push_back({file_, at ? pointers_.Of(at) : "", message});
    }

    void CheckPlayer() {
        const std::vector<Bow*> bows = AllBehaviours<Bow>(roots_);
        if (bows.empty()) Report(nullptr, "no player with a bow");
        for (size_t i = 1; i < bows.size(); ++i)
            Report(&bows[i]->object(),
                   "a second bow on " + PathOf(&bows[i]->object()) + ": a level has one player");
    }

    // Whether a PoolGenerator entry fills a pool of `prefab`.
    bool Pooled(const PoolObject* prefab) const {
        for (PoolGenerator* g : AllBehaviours<PoolGenerator>(roots_))
            for (const PoolData& d : g->pools)
                if (d.prefab.get() == prefab && d.count > 0) return true;
        return false;
    }

    void CheckPool(const Behaviour& user, const PoolObject* prefab, const char* what) {
        const SceneObject* at = &user.object();
        if (!prefab)
            Report(at, std::string(what) + " on " + PathOf(at) + " names no arrowPref template");
        else if (!Pooled(prefab))
            Report(at, std::string(what) + " on " + PathOf(at) + ": no PoolGenerator entry with " +
                           "a count above 0 pools its arrowPref '" + prefab->object().name + "'");
    }

    void CheckSupply() {
        const std::vector<ArrowManager*> supplies = AllBehaviours<ArrowManager>(roots_);
        if (supplies.empty()) Report(nullptr, "no ArrowManager: the bow has no arrows to shoot");
        for (ArrowManager* s : supplies) {
            if (s->arrowsAmount < 1)
                Report(&s->object(), "the ArrowManager on " + PathOf(&s->object()) + " has " +
                                         std::to_string(s->arrowsAmount) + " arrows");
            CheckPool(*s, s->arrowPref.get(), "the ArrowManager");
        }
    }

    void CheckTravel() {
        const std::vector<PlayerMove*> movers = AllBehaviours<PlayerMove>(roots_);
        if (movers.empty()) {
            Report(nullptr, "no PlayerMove: the player has no shooting points");
            return;
        }
        const PlayerMove& move = *movers.front();
        const SceneObject* at = &move.object();
        const auto& points = move.shootPoints;
        if (points.size() < 2)
            Report(at, "PlayerMove.shootPoints lists " + std::to_string(points.size()) +
                           " point(s): a level needs the start and at least one platform");
        for (size_t i = 1; i < points.size(); ++i) {
            const std::string which = "PlayerMove.shootPoints[" + std::to_string(i) + "]";
            if (!points[i]) {
                Report(at, which + " is empty");
                continue;
            }
            const Platform* platform = points[i]->GetBehaviourInParent<Platform>(true);
            if (!platform)
                Report(points[i].get(),
                       which + " " + PathOf(points[i].get()) + " lies under no platform");
            else if (i + 1 == points.size() && !platform->isFinal)
                Report(points[i].get(), "the last shooting point " + PathOf(points[i].get()) +
                                            " is not on a platform marked isFinal");
        }
        bool anyFinal = false;
        for (Platform* p : AllBehaviours<Platform>(roots_))
            anyFinal = anyFinal || p->isFinal;
        if (!anyFinal) Report(nullptr, "no final platform (a Platform with isFinal true)");
    }

    void CheckEnding() {
        const std::vector<Boss*> bosses = AllBehaviours<Boss>(roots_);
        if (bosses.empty() && AllBehaviours<FinishEnemySpawn>(roots_).empty())
            Report(nullptr, "neither a finish crowd (FinishEnemySpawn) nor a Boss ends the level");
        for (Boss* b : bosses) {
            const SceneObject* at = &b->object();
            if (b->blinkVarColor.size() < kBossStages)
                Report(at, "the Boss on " + PathOf(at) + " has " +
                               std::to_string(b->blinkVarColor.size()) + " stage colours in " +
                               "blinkVarColor; it needs " + std::to_string(kBossStages));
            if (!(b->maxHealth > 0))
                Report(at, "the Boss on " + PathOf(at) + " has maxHealth " +
                               std::to_string(b->maxHealth) + "; it needs more than 0");
        }
    }

    void CheckGates() {
        for (const ArrowGate* gate : AllBehaviours<ArrowGate>(roots_)) {
            const SceneObject* at = &gate->object();
            const int arrows = gate->Effect().arrows;
            if (arrows < 1)
                Report(at, "the gate " + PathOf(at) + " has multiplier " + std::to_string(arrows) +
                               "; it needs 1 or more");
            if (arrows > 1) CheckPool(*gate, gate->ClonePrefab(), "the gate");
        }
    }

    std::string file_;
    std::vector<SceneObject*> roots_;
    ObjectPointers pointers_;
    std::vector<LevelProblem> problems_;
};

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

} // namespace

std::string FormatProblem(const LevelProblem& problem) {
    std::string line = problem.file + ": ";
    if (!problem.pointer.empty()) line += problem.pointer + ": ";
    return line + problem.message;
}

std::vector<LevelProblem> CheckLevelJson(World& world, const std::string& text,
                                         const std::string& name) {
    JsonDocument doc;
    std::string error;
    if (!doc.Parse(text, error)) return {FromLoadError(name, name + ": " + error)};
    // Errors logged while the scene is built (a bad field, an unknown type) are problems too.
    std::vector<LevelProblem> problems;
    const int listener = Log::AddListener([&](const LogLine& line) {
        if (line.level == LogLevel::Error) problems.push_back(FromLoadError(name, line.message));
    });
    Scene* scene = world.scenes().LoadSceneFromJson(text, name, &error);
    Log::RemoveListener(listener);
    if (!scene) {
        // The failed load logged its error too; keep it once.
        if (problems.empty() ||
            FormatProblem(problems.back()) != FormatProblem(FromLoadError(name, error)))
            problems.push_back(FromLoadError(name, error));
        return problems;
    }
    for (LevelProblem& p : Checker(name, doc.root(), scene->GetRootObjects()).Run())
        problems.push_back(std::move(p));
    return problems;
}

std::vector<LevelProblem> CheckLevelFile(World& world, const std::string& path) {
    std::string text;
    if (!ReadText(world.assetsDir() + "/" + path, text))
        return {{path, "", "cannot be read from the assets folder"}};
    return CheckLevelJson(world, text, path);
}

int RunLevelCheck(const std::string& assetsDir) {
    RegisterEngineTypes();
    RegisterGameTypes();
    WorldOptions options;
    if (!assetsDir.empty()) options.assetsDir = assetsDir;
    std::vector<std::string> levels;
    {
        World world(options);
        std::string error;
        if (!LoadProject(world, "project.json", error)) {
            std::fprintf(stderr, "volley: %s\n", error.c_str());
            return 2;
        }
        for (int i = 1; i < world.scenes().sceneCountInBuildSettings(); ++i)
            levels.push_back(world.scenes().ScenePathAt(i));
    }
    // The loaders' own lines would repeat the problems; only the check's lines are printed.
    Log::SetEcho(false);
    size_t count = 0;
    for (const std::string& level : levels) {
        // Each level in a world of its own, with the project's layers and settings.
        World world(options);
        std::string error;
        LoadProject(world, "project.json", error);
        for (const LevelProblem& p : CheckLevelFile(world, level)) {
            std::printf("%s\n", FormatProblem(p).c_str());
            ++count;
        }
    }
    Log::SetEcho(true);
    if (levels.empty()) {
        std::printf("project.json lists no level after the main scene\n");
        return 2;
    }
    if (count == 0) std::printf("%zu levels checked: all sound\n", levels.size());
    return count == 0 ? 0 : 2;
}
