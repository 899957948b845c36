/*
 * Loads a level's JSON into a world and reports problems that would spoil its play, each with a
 * pointer into the JSON where one can be found. RunLevelCheck goes through the project's levels
 * with a new World for each, CheckLevelFile fetches the text, and CheckLevelJson loads it, gathers
 * the errors logged meanwhile and runs a Checker over the built objects. ObjectPointers leads from
 * a built object back to the file and serves both the logged errors and the Checker. The game's
 * types must be registered and the project loaded before a level is checked.
 */
#include "tools/LevelCheck.h"
#include "tools/SceneQuery.h"

#include "GameTypes.h"
#include "LevelBounds.h"
#include "archery/ArrowGate.h"
#include "archery/ArrowManager.h"
#include "archery/Bow.h"
#include "arena/Boss.h"
#include "arena/EnemySpawner.h"
#include "arena/FinishEnemySpawn.h"
#include "arena/Platform.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "arena/ScoreManager.h"
#include "kit/PoolGenerator.h"
#include "levelgen/GeneratedLevels.h"
#include "platform/EngineTypes.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "platform/core/World.h"
#include "platform/data/Json.h"
#include "platform/data/LoadError.h"

#include <cstdio>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace {

// Which JSON object each loaded object came from. Objects are matched by name
// (by position when the file gives none); objects a template brings along
// take the pointer of the nearest ancestor the file names.
class ObjectPointers {
public:
    ObjectPointers(const JsonView& root, const std::vector<SceneObject*>& roots) {
        Map(root.Find("objects"), roots, "/objects");
    }

    std::string Of(const SceneObject* object) const {
        // Climbs until an ancestor has an entry. An object that a template brought in under
        // "/objects/2" therefore answers "/objects/2"; the result is empty when nothing up to the
        // root was matched.
        for (const SceneObject* o = object; o; o = o->parent())
            if (auto it = entries_.find(o); it != entries_.end()) return it->second.pointer;
        return "";
    }

    // Where the file sets `field` of the `type` behaviour on `object`: in the
    // object's own behaviour list or in a "set" of the template instance it
    // belongs to; the object's pointer when the file does not set it.
    std::string OfField(const SceneObject* object, const std::string& type,
                        const std::string& field) const {
        std::string below; // the object's path under the nearest object the file names
        // Climbs as Of does, but remembers the names passed on the way. For an object Hand under
        // Arm, both from a template, `below` grows from "Hand" to "Arm/Hand" by the time the
        // instance named in the file is reached. That nearest entry settles the answer; the climb
        // goes no further.
        for (const SceneObject* o = object; o; o = o->parent()) {
            auto it = entries_.find(o);
            if (it == entries_.end()) {
                below = below.empty() ? o->name : o->name + "/" + below;
                continue;
            }
            const Entry& e = it->second;
            if (field.empty()) return e.pointer;
            if (below.empty() && type.empty() && !e.json.Find(field).none())
                return PointerChild(e.pointer, field); // the object's own transform
            if (below.empty()) {
                const JsonView list = e.json.Find("behaviours");
                // The first behaviour of the type that sets the field wins; one of the same type
                // that leaves it out is passed over.
                for (size_t k = 0; list.isArray() && k < list.size(); ++k)
                    if (list[k].Find("type").String() == type && !list[k].Find(field).none())
                        return PointerChild(PointerChild(PointerChild(e.pointer, "behaviours"), k),
                                            field);
            }
            // Overrides are keyed by bare type for the instance itself, as in "Bow", and by path
            // and type for an object inside it, as in "Arm/Hand:Bow".
            const std::string key = below.empty() ? type : below + ":" + type;
            if (!e.json.Find("set").Find(key).Find(field).none())
                return PointerChild(PointerChild(PointerChild(e.pointer, "set"), key), field);
            // The file does not set the value here, so the nearest object it names is the best
            // place to point at.
            return e.pointer;
        }
        return "";
    }

private:
    // `json` is a view of the parsed document. CheckLevelJson declares its JsonDocument ahead of
    // the Checker, so the document outlives these views.
    struct Entry {
        std::string pointer;
        JsonView json;
    };

    // Pairs the entries of one JSON list with the built objects of the same level of the tree,
    // then does the same for the children of each pair.
    void Map(const JsonView& list, const std::vector<SceneObject*>& objects,
             const std::string& base) {
        if (!list.isArray()) return;
        // The objects of each name in order, so that each entry finds its match at once.
        std::unordered_map<std::string, std::deque<size_t>> byName;
        // Objects sharing a name queue up in scene order: of two entries named "Wall", the first
        // gets the first "Wall" and the second the next.
        for (size_t k = 0; k < objects.size(); ++k)
            byName[objects[k]->name].push_back(k);
        // Shared by both ways of matching, so that no object is given to two entries.
        std::vector<bool> taken(objects.size(), false);
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonView entry = list[i];
            const std::string name = entry.Find("name").String();
            size_t match = objects.size();
            if (name.empty()) {
                // An entry without a name counts on its position. If that object is already taken
                // or the position is past the end, the entry stays unmatched.
                if (i < objects.size() && !taken[i]) match = i;
            } else if (auto it = byName.find(name); it != byName.end()) {
                std::deque<size_t>& queue = it->second;
                // An object may have been claimed by position while it was still queued under its
                // name, so such ones are dropped first.
                while (!queue.empty() && taken[queue.front()])
                    queue.pop_front();
                if (!queue.empty()) {
                    match = queue.front();
                    queue.pop_front();
                }
            }
            // The children of an unmatched entry are skipped too. Objects left without an entry
            // are reported at their nearest matched ancestor.
            if (match == objects.size()) continue;
            taken[match] = true;
            SceneObject* o = objects[match];
            const std::string pointer = PointerChild(base, i);
            entries_[o] = {pointer, entry};
            // These are all the built children, including ones from a template that the file's
            // "children" list may not mention; those simply find no entry.
            std::vector<SceneObject*> children;
            for (int c = 0; c < o->childCount(); ++c)
                children.push_back(o->GetChild(c));
            Map(entry.Find("children"), children, pointer + "/children");
        }
    }

    std::unordered_map<const SceneObject*, Entry> entries_;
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
    // Starts with the whole error as the message, then peels off the parts it recognises. With
    // file "a.json", the error "a.json: /objects/3: unknown type" gives the pointer "/objects/3"
    // and the message "unknown type". A text starting with '/' but without ": " stays whole as the
    // message.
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

// Holds the checks for one loaded level. Each check only adds to problems_, so one fault does not
// hide the others. Run hands the list over by moving it out, so it is meant to be called once.
class Checker {
public:
    Checker(std::string file, const JsonView& json, std::vector<SceneObject*> roots)
        : file_(std::move(file)), roots_(std::move(roots)), pointers_(json, roots_) {
        // The pooled templates are gathered up front because both the supply and the gate checks
        // look them up through CheckPool. An entry with a count of 0 does not count as a pool.
        for (PoolGenerator* g : AllBehaviours<PoolGenerator>(roots_))
            for (const PoolData& d : g->pools)
                if (d.prefab && d.count > 0) pooled_.insert(d.prefab.get());
    }

    const ObjectPointers& pointers() const { return pointers_; }

    std::vector<LevelProblem> Run() {
        CheckBounds();
        CheckPlayer();
        CheckSupply();
        CheckTravel();
        CheckPlatforms();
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
        // A null object means that the problem concerns the level as a whole, and the pointer
        // stays empty.
        problems_.push_back({file_, at ? pointers_.Of(at) : "", message});
    }
    void ReportField(const SceneObject* at, const std::string& type, const std::string& field,
                     const std::string& message) {
        problems_.push_back({file_, pointers_.OfField(at, type, field), message});
    }

    // Values the game would bring within the level bounds.
    void CheckBounds() {
        for (const LevelBounds::Breach& b : LevelBounds::Check(roots_, false))
            ReportField(b.object, b.type, b.field, PathOf(b.object) + ": " + b.message);
    }

    void CheckPlayer() {
        const std::vector<Bow*> bows = AllBehaviours<Bow>(roots_);
        if (bows.empty()) Report(nullptr, "no player with a bow");
        // The first bow found is taken as the player's; each further one is reported at its own
        // object.
        for (size_t i = 1; i < bows.size(); ++i)
            Report(&bows[i]->object(),
                   "a second bow on " + PathOf(&bows[i]->object()) + ": a level has one player");
    }

    // Looks the template up by its address, not its name, so a pool of another template with the
    // same name does not satisfy it.
    void CheckPool(const Behaviour& user, const PoolObject* prefab, const char* what) {
        const SceneObject* at = &user.object();
        if (!prefab)
            Report(at, std::string(what) + " on " + PathOf(at) + " names no arrowPref template");
        else if (!pooled_.contains(prefab))
            Report(at, std::string(what) + " on " + PathOf(at) + ": no PoolGenerator entry with " +
                           "a count above 0 pools its arrowPref '" + prefab->object().name + "'");
    }

    void CheckSupply() {
        const std::vector<ArrowManager*> supplies = AllBehaviours<ArrowManager>(roots_);
        if (supplies.empty()) Report(nullptr, "no ArrowManager: the bow has no arrows to shoot");
        for (ArrowManager* s : supplies) {
            if (s->arrowsAmount < 1)
                ReportField(&s->object(), "ArrowManager", "arrowsAmount",
                            "the ArrowManager on " + PathOf(&s->object()) + " has " +
                                std::to_string(s->arrowsAmount) +
                                " arrows: the level is lost before the first shot");
            CheckPool(*s, s->arrowPref.get(), "the ArrowManager");
        }
    }

    void CheckTravel() {
        const std::vector<PlayerMove*> movers = AllBehaviours<PlayerMove>(roots_);
        if (movers.empty()) {
            Report(nullptr, "no PlayerMove: the player has no shooting points");
            return;
        }
        // Only the first PlayerMove is examined. Without one the method has already returned, so
        // the search for a final platform is skipped as well.
        const PlayerMove& move = *movers.front();
        const SceneObject* at = &move.object();
        const auto& points = move.shootPoints;
        const std::string list = pointers_.OfField(at, "PlayerMove", "shootPoints");
        // OfField falls back to the object's own pointer when the file does not set the list,
        // which is how the two cases are told apart. A set list gives entries such as
        // ".../shootPoints/2"; otherwise an index would point at something the file does not have,
        // so the object's pointer is used for each entry.
        const bool listed = list != pointers_.Of(at); // the file sets the list itself
        auto entry = [&](size_t i) { return listed ? PointerChild(list, i) : list; };
        if (points.size() < 2)
            problems_.push_back({file_, list,
                                 "PlayerMove.shootPoints lists " + std::to_string(points.size()) +
                                     " point(s): a level needs the start and at least one "
                                     "platform"});
        // Point 0 is the start and needs no platform. From 1 on, each point must lie under a
        // platform, and the last one under a final platform.
        for (size_t i = 1; i < points.size(); ++i) {
            const std::string which = "PlayerMove.shootPoints[" + std::to_string(i) + "]";
            if (!points[i]) {
                problems_.push_back({file_, entry(i), which + " is empty"});
                continue;
            }
            const Platform* platform = points[i]->GetBehaviourInParent<Platform>(true);
            if (!platform)
                problems_.push_back(
                    {file_, entry(i),
                     which + " " + PathOf(points[i].get()) + " lies under no platform"});
            else if (i + 1 == points.size() && !platform->isFinal)
                problems_.push_back({file_, entry(i),
                                     "the last shooting point " + PathOf(points[i].get()) +
                                         " is not on a platform marked isFinal"});
        }
        // This looks at every platform in the level, whether or not a shooting point leads to it.
        bool anyFinal = false;
        for (Platform* p : AllBehaviours<Platform>(roots_))
            anyFinal = anyFinal || p->isFinal;
        if (!anyFinal) Report(nullptr, "no final platform (a Platform with isFinal true)");
    }

    // A platform whose grid is empty is cleared before the first shot.
    void CheckPlatforms() {
        // Only platforms listed by a manager are checked, and empty entries in its list are passed
        // over. The grid is a product, so either side below 1 leaves it empty; when both are,
        // enemiesInRow is the field reported.
        for (PlatformManager* manager : AllBehaviours<PlatformManager>(roots_))
            for (const Ref<Platform>& p : manager->allPlatforms) {
                const Platform* platform = p.get();
                if (!platform) continue;
                const SceneObject* at = &platform->object();
                const EnemySpawner* spawner =
                    platform->object().GetBehaviourInChildren<EnemySpawner>(true);
                if (!spawner)
                    Report(at, "the platform " + PathOf(at) + " has no EnemySpawner");
                else if (spawner->enemiesInRow < 1 || spawner->enemiesInLine < 1)
                    ReportField(&spawner->object(), "EnemySpawner",
                                spawner->enemiesInRow < 1 ? "enemiesInRow" : "enemiesInLine",
                                "the platform " + PathOf(at) + " has 0 enemies (" +
                                    std::to_string(spawner->enemiesInRow) + " x " +
                                    std::to_string(spawner->enemiesInLine) + ")");
            }
    }

    void CheckEnding() {
        const std::vector<Boss*> bosses = AllBehaviours<Boss>(roots_);
        const std::vector<FinishEnemySpawn*> crowds = AllBehaviours<FinishEnemySpawn>(roots_);
        // Either kind of ending is enough; each one present is then checked on its own below.
        if (bosses.empty() && crowds.empty())
            Report(nullptr, "neither a finish crowd (FinishEnemySpawn) nor a Boss ends the level");
        for (FinishEnemySpawn* c : crowds)
            if (c->enemiesInRow < 1 || c->enemiesInLine < 1)
                ReportField(&c->object(), "FinishEnemySpawn",
                            c->enemiesInRow < 1 ? "enemiesInRow" : "enemiesInLine",
                            "the finish crowd " + PathOf(&c->object()) +
                                " has 0 enemies: the level is won on reaching the finish");
        // A short colour list is reported by the boss itself as the level loads.
        for (Boss* b : bosses) {
            const SceneObject* at = &b->object();
            // Written as "not above 0" rather than "at most 0" so that a NaN is reported too.
            if (!(b->maxHealth > 0))
                ReportField(at, "Boss", "maxHealth",
                            "the Boss on " + PathOf(at) + " has maxHealth " +
                                std::to_string(b->maxHealth) + "; it needs more than 0");
        }
    }

    // A gate's count keeps to the level bounds; a gate that makes clones needs them pooled.
    void CheckGates() {
        // A gate whose effect is a single arrow or fewer makes no clones, so its template may be
        // missing or unpooled.
        for (const ArrowGate* gate : AllBehaviours<ArrowGate>(roots_))
            if (gate->Effect().arrows > 1) CheckPool(*gate, gate->ClonePrefab(), "the gate");
    }

    std::string file_;
    // Must stay declared before pointers_: members are initialised in declaration order, and
    // pointers_ is built from roots_.
    std::vector<SceneObject*> roots_;
    ObjectPointers pointers_;
    std::unordered_set<const PoolObject*> pooled_;
    std::vector<LevelProblem> problems_;
};

} // namespace

// Puts the parts together in the layout that FromLoadError takes apart, leaving out the pointer
// when there is none.
std::string FormatProblem(const LevelProblem& problem) {
    std::string line = problem.file + ": ";
    if (!problem.pointer.empty()) line += problem.pointer + ": ";
    return line + problem.message;
}

std::vector<LevelProblem> CheckLevelJson(World& world, const std::string& text,
                                         const std::string& name) {
    // Parsed here for the sake of the pointers, while the scene loader below is given the raw
    // text. A text that does not parse ends the check with that single problem.
    JsonDocument doc;
    std::string error;
    if (!doc.Parse(text, error)) return {FromLoadError(name, name + ": " + error)};
    // Errors logged while the scene is built (a bad field, an unknown type, a
    // behaviour finding its settings wrong) are problems too, at the pointer of
    // the object they are about.
    std::vector<LevelProblem> problems;
    std::vector<int> about; // the object id of each logged problem
    // The listener writes to `problems` and `about` together, which keeps the two in step by
    // index. It refers to these locals, so it is removed as soon as the load returns, before
    // either exit.
    const int listener = Log::AddListener([&](const LogLine& line) {
        if (line.level != LogLevel::Error) return;
        problems.push_back(FromLoadError(name, line.message));
        about.push_back(line.objectId);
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
    Checker checker(name, doc.root(), scene->GetRootObjects());
    std::unordered_map<int, const SceneObject*> byId;
    const std::vector<SceneObject*> roots = scene->GetRootObjects();
    // Walks the whole tree with a stack of its own. The order of the visits does not matter, since
    // it only fills the map from id to object.
    std::vector<const SceneObject*> open(roots.begin(), roots.end());
    while (!open.empty()) {
        const SceneObject* o = open.back();
        open.pop_back();
        byId[o->GetInstanceID()] = o;
        for (int c = 0; c < o->childCount(); ++c)
            open.push_back(o->GetChild(c));
    }
    // Has to come before the Checker's problems are appended, because `about` has entries for the
    // logged ones only. A pointer that the message itself carried is kept; an empty one is filled
    // from the object's id, if that object is in the scene.
    for (size_t i = 0; i < problems.size(); ++i)
        if (auto it = byId.find(about[i]); problems[i].pointer.empty() && it != byId.end())
            problems[i].pointer = checker.pointers().Of(it->second);
    for (LevelProblem& p : checker.Run())
        problems.push_back(std::move(p));
    return problems;
}

std::vector<LevelProblem> CheckLevelFile(World& world, const std::string& path) {
    std::string text, error;
    // A made scene has its text produced on request, so no file is read for it. Either way a
    // failure to get the text becomes the level's one problem.
    if (world.scenes().IsMadeScene(path)) {
        if (!world.scenes().MakeSceneText(path, text, error)) return {{path, "", error}};
        return CheckLevelJson(world, text, path);
    }
    // The game's own limit on a data file's size: what it refuses is no level.
    if (!ReadTextFile(world.assetsDir() + "/" + path, text, error)) return {{path, "", error}};
    return CheckLevelJson(world, text, path);
}

int RunLevelCheck(const std::string& assetsDir) {
    RegisterEngineTypes();
    RegisterGameTypes();
    WorldOptions options;
    if (!assetsDir.empty()) options.assetsDir = assetsDir;
    std::vector<std::string> levels;
    {
        // This world serves only to read the list of levels and is gone before the first of them
        // is checked.
        World world(options);
        std::string error;
        if (!LoadGameProject(world, error)) {
            std::fprintf(stderr, "volley: %s\n", error.c_str());
            return 2;
        }
        // Starts at 1 because scene 0 is the main scene, not a level.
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
        LoadGameProject(world, error);
        for (const LevelProblem& p : CheckLevelFile(world, level)) {
            std::printf("%s\n", FormatProblem(p).c_str());
            ++count;
        }
    }
    Log::SetEcho(true);
    // An empty list has to fail on its own, as a count of 0 problems would otherwise pass for
    // success.
    if (levels.empty()) {
        std::printf("project.json lists no level after the main scene\n");
        return 2;
    }
    if (count == 0) std::printf("%zu levels checked: all sound\n", levels.size());
    return count == 0 ? 0 : 2;
}
