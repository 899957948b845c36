#include "tools/VisibilityCheck.h"

#include "GameTypes.h"
#include "app/CommandLine.h"
#include "app/Engine.h"
#include "archery/Bow.h"
#include "arena/Boss.h"
#include "arena/Enemy.h"
#include "arena/Platform.h"
#include "arena/PlatformCluster.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "flow/StartingLevel.h"
#include "levelgen/GeneratedLevels.h"
#include "platform/EngineTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/data/Json.h"
#include "platform/data/ProjectFile.h"
#include "platform/render/Render.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

// Pixels two rectangles may share before one counts as covering the other:
// anti-aliased edges and rounded corners touch without hiding anything.
constexpr float kTouch = 2;
// A graphic this faint hides nothing.
constexpr float kFaint = 0.05f;
// A graphic over this share of the screen is a layer (a joystick's touch
// area, a fader), not a panel that sits over part of the view.
constexpr float kLayerShare = 0.5f;
// Game time per checked frame, and the time the view needs to settle after a
// level start or a landing (the landing turn, the shake, the camera blend).
constexpr double kStep = 1.0 / 30;
constexpr double kSettle = 2.0;
constexpr double kLongestWait = 8.0;

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width &&
           a.y + kTouch < b.y + b.height && b.y + kTouch < a.y + a.height;
}

bool Inside(const UiRect& inner, const UiRect& outer) {
    return inner.x >= outer.x - kTouch && inner.y >= outer.y - kTouch &&
           inner.x + inner.width <= outer.x + outer.width + kTouch &&
           inner.y + inner.height <= outer.y + outer.height + kTouch;
}

std::string Describe(const UiRect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.0f..%.0f x %.0f..%.0f]", r.x, r.x + r.width, r.y,
                  r.y + r.height);
    return text;
}

// "Cluster 1/Platform/Enemies/Enemy": names from below the scene root.
std::string NameOf(const SceneObject& object) {
    std::string path;
    for (const SceneObject* o = &object; o && o->parent(); o = o->parent())
        path = path.empty() ? o->name : o->name + "/" + path;
    return path.empty() ? object.name : path;
}

// The half extents of each procedural mesh about its origin.
Vector3 MeshHalfExtents(MeshKind kind) {
    switch (kind) {
    case MeshKind::Capsule:
    case MeshKind::Cylinder:
        return {0.5f, 1, 0.5f};
    case MeshKind::Torus:
        return {0.65f, 0.15f, 0.65f};
    case MeshKind::Plane:
        return {5, 0, 5};
    case MeshKind::Quad:
        return {0.5f, 0.5f, 0};
    default:
        return {0.5f, 0.5f, 0.5f};
    }
}

// The screen rectangle around the drawn meshes and labels of `object` and
// its children; none when nothing is drawn, `behind` when part is behind the camera.
std::optional<UiRect> ProjectedRect(const Camera& camera, const SceneObject& object, bool& behind) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    bool any = false;
    auto add = [&](Vector3 world) {
        const Vector3 s = camera.WorldToScreenPoint(world);
        if (s.z <= camera.nearClipPlane) {
            behind = true;
            return;
        }
        any = true;
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
    };
    for (MeshRenderer* mesh : object.GetBehavioursInChildren<MeshRenderer>(false)) {
        if (!mesh->enabled()) continue;
        const Vector3 h = MeshHalfExtents(mesh->mesh);
        const SceneObject& o = mesh->object();
        for (int corner = 0; corner < 8; ++corner)
            add(o.TransformPoint(
                {corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z}));
    }
    for (TextLabel* label : object.GetBehavioursInChildren<TextLabel>(false)) {
        if (!label->enabled() || label->text.empty()) continue;
        const SceneObject& o = label->object();
        const float half = 0.5f * label->fontSize * o.lossyScale().y;
        add(o.position() + camera.object().up() * half);
        add(o.position() - camera.object().up() * half);
    }
    if (!any) return std::nullopt;
    return UiRect{minX, minY, maxX - minX, maxY - minY};
}

void AddItem(const Camera& camera, const SceneObject& object, std::vector<ViewItem>& into,
             InPlayView& view) {
    if (!object.activeInHierarchy()) return;
    bool behind = false;
    std::optional<UiRect> rect = ProjectedRect(camera, object, behind);
    if (behind) view.unseen.push_back(NameOf(object));
    if (rect) into.push_back({NameOf(object), *rect});
}

// Each gate of a gate group: the group's children are the kinds (multipliers,
// fire, ice), theirs the gates.
void AddGates(const Camera& camera, const SceneObject* group, InPlayView& view) {
    if (!group || !group->activeInHierarchy()) return;
    for (int k = 0; k < group->childCount(); ++k) {
        const SceneObject* kind = group->GetChild(k);
        for (int g = 0; g < kind->childCount(); ++g)
            AddItem(camera, *kind->GetChild(g), view.gates, view);
    }
}

void AddPlatform(const Camera& camera, const Platform& platform, InPlayView& view) {
    if (const SceneObject* holder = platform.enemyHolder.get())
        for (int e = 0; e < holder->childCount(); ++e)
            AddItem(camera, *holder->GetChild(e), view.targets, view);
    if (const TextLabel* badge = platform.enemyNumberText.get())
        if (badge->enabled()) AddItem(camera, badge->object(), view.targets, view);
}

// The first cluster that has not yet sent the player on, or none at the end.
PlatformCluster* ClusterInPlay(PlatformManager& platforms) {
    SceneObject& manager = platforms.object();
    for (int c = 0; c < manager.childCount(); ++c)
        if (PlatformCluster* cluster = manager.GetChild(c)->GetBehaviour<PlatformCluster>())
            if (!cluster->playerMoved) return cluster;
    return nullptr;
}

// The last point: the boss, the finish crowd (every enemy of the level that is
// not on a platform), the final gate, and the gates of every gate group of the
// level that belongs to no cluster (the boss arena's, a sandbox's own).
void AddFinalPoint(const Camera& camera, const Scene& level, InPlayView& view) {
    if (Boss* boss = Boss::instance.get()) AddItem(camera, boss->object(), view.targets, view);
    for (SceneObject* root : level.GetRootObjects()) {
        for (Enemy* enemy : root->GetBehavioursInChildren<Enemy>(false))
            if (!enemy->object().GetBehaviourInParent<Platform>(true))
                AddItem(camera, enemy->object(), view.targets, view);
        for (BoosterManager* group : root->GetBehavioursInChildren<BoosterManager>(false))
            if (!group->object().GetBehaviourInParent<PlatformCluster>(true))
                AddGates(camera, &group->object(), view);
    }
    if (PlayerMove* mover = PlayerMove::instance.get())
        if (mover->bow && mover->bow->finalBooster)
            AddItem(camera, *mover->bow->finalBooster, view.gates, view);
}

// The canvases' objects under `root` whose graphics are drawn over the view.
void AddCovers(const SceneObject& root, const UiRect& screen, std::vector<ViewItem>& covers) {
    const float area = screen.width * screen.height;
    for (Graphic* g : root.GetBehavioursInChildren<Graphic>(false)) {
        if (!g->enabled() || !g->object().activeInHierarchy()) continue;
        if (g->DrawColor(GroupAlpha(g->object())).a < kFaint) continue;
        // A popup waiting at scale 0 (the praise, the finish bonus) is not drawn.
        const Vector3 scale = g->object().lossyScale();
        if (std::abs(scale.x) < 0.01f || std::abs(scale.y) < 0.01f) continue;
        if (const auto* text = dynamic_cast<const Text*>(g); text && text->text.empty()) continue;
        const UiRect r = g->rectTransform() ? g->rectTransform()->screenRect() : UiRect{};
        if (r.width <= 0 || r.height <= 0 || r.width * r.height > kLayerShare * area) continue;
        covers.push_back({NameOf(g->object()), r});
    }
}

// A run of the game without a window: its systems, saving into a scratch folder.
class HeadlessGame {
public:
    explicit HeadlessGame(const std::string& assetsDir) : world_(Options(assetsDir)) {}

    // Opens the main scene with level `level` (1 = the first after it) to start.
    bool Start(int level, std::string& error) {
        if (!Install(error)) return false;
        if (level < 1 || level > levels_) {
            error = "no level " + std::to_string(level);
            return false;
        }
        if (!world_.scenes().LoadSceneNow(world_.scenes().ScenePathAt(0), &error)) return false;
        SetStartLevel(level);
        return true;
    }
    // Opens the scene at `path` on its own, as `--scene` does.
    bool StartScene(const std::string& path, std::string& error) {
        return Install(error) && world_.scenes().LoadSceneNow(path, &error);
    }
    ~HeadlessGame() {
        world_.scenes().UnloadAllNow();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    World& world() { return world_; }
    int levels() const { return levels_; }
    // Steps until `done` holds (true) or kLongestWait has passed (false).
    bool StepUntil(const std::function<bool()>& done) {
        for (double t = 0; t < kLongestWait; t += kStep) {
            if (done()) return true;
            world_.Frame(kStep);
        }
        return done();
    }
    void StepSeconds(double seconds) {
        for (double t = 0; t < seconds; t += kStep)
            world_.Frame(kStep);
    }

private:
    bool Install(std::string& error) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "volley-view-check-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "no scratch folder for the check's saved data";
            return false;
        }
        dir_ = pattern;
        ::Options options;
        options.headless = true;
        options.dataDir = dir_;
        JsonDocument project;
        if (!LoadGameProject(world_, error, &project)) return false;
        if (!InstallSystems(world_, options, project.root(), error)) return false;
        levels_ = world_.scenes().sceneCountInBuildSettings() - 1;
        return true;
    }
    static WorldOptions Options(const std::string& assetsDir) {
        WorldOptions options;
        if (!assetsDir.empty()) options.assetsDir = assetsDir;
        return options;
    }

    World world_;
    std::string dir_;
    int levels_ = 0;
};

// Checks the view as it stands on every screen shape, then puts the first screen back.
void CheckOnEveryScreen(World& world, const std::string& where, std::vector<std::string>& out) {
    UiScreen& screen = UiEventSystem::Ensure(world).screen;
    const UiScreen kept = screen;
    for (const ViewScreen& s : ViewScreens()) {
        screen.width = s.width;
        screen.height = s.height;
        screen.safeTop = s.safeTop;
        screen.safeBottom = s.safeBottom;
        if (Camera* camera = Camera::main()) camera->SetPixelSize(s.width, s.height);
        world.Frame(kStep); // the canvas and the camera fit the new screen
        for (const std::string& problem : CheckViewNow(world))
            out.push_back(where + ", " + s.name + ": " + problem);
    }
    screen = kept;
    if (Camera* camera = Camera::main()) camera->SetPixelSize(kept.width, kept.height);
}

} // namespace

const std::vector<ViewScreen>& ViewScreens() {
    static const std::vector<ViewScreen> screens = {
        {"720x1280", 720, 1280, 0, 0},
        {"1080x2340", 1080, 2340, 0, 0},
        {"1536x2048", 1536, 2048, 0, 0},
        {"720x1280 with a notch (safe area 80,60)", 720, 1280, 80, 60},
    };
    return screens;
}

std::vector<std::string> ViewProblems(const InPlayView& view, const std::vector<ViewItem>& covers,
                                      UiRect safeArea) {
    std::vector<std::string> problems;
    for (const std::string& name : view.unseen)
        problems.push_back("'" + name + "' is behind the camera");
    for (const ViewItem& gate : view.gates)
        if (!Inside(gate.rect, safeArea))
            problems.push_back("the gate '" + gate.name + "' " + Describe(gate.rect) +
                               " is cut by the edge of the view " + Describe(safeArea));
    auto covered = [&](const ViewItem& item, const char* kind) {
        for (const ViewItem& cover : covers)
            if (Overlap(item.rect, cover.rect))
                problems.push_back(std::string(kind) + "'" + item.name + "' " +
                                   Describe(item.rect) + " is under '" + cover.name + "' " +
                                   Describe(cover.rect));
    };
    for (const ViewItem& gate : view.gates)
        covered(gate, "the gate ");
    for (const ViewItem& target : view.targets)
        covered(target, "");
    return problems;
}

InPlayView InPlayOnScreen() {
    InPlayView view;
    const Camera* camera = Camera::main();
    PlatformManager* platforms = PlatformManager::instance.get();
    if (!camera || !platforms) return view;
    if (PlatformCluster* cluster = ClusterInPlay(*platforms)) {
        for (const Ref<SceneObject>& p : cluster->platforms)
            if (p)
                if (const Platform* platform = p->GetBehaviour<Platform>())
                    AddPlatform(*camera, *platform, view);
        if (cluster->boosters) AddGates(*camera, &cluster->boosters->object(), view);
    } else if (const Scene* level = platforms->object().scene()) {
        AddFinalPoint(*camera, *level, view);
    }
    return view;
}

std::vector<ViewItem> ScreenCovers(World& world) {
    std::vector<ViewItem> covers;
    const UiRect screen = UiScreenOf(world).rect();
    for (int s = 0; s < world.scenes().sceneCount(); ++s)
        for (SceneObject* root : world.scenes().GetSceneAt(s)->GetRootObjects())
            if (root->activeInHierarchy())
                for (Canvas* canvas : root->GetBehavioursInChildren<Canvas>(false))
                    if (canvas->enabled()) AddCovers(canvas->object(), screen, covers);
    return covers;
}

std::vector<std::string> CheckViewNow(World& world) {
    std::vector<std::string> problems =
        ViewProblems(InPlayOnScreen(), ScreenCovers(world), UiScreenOf(world).safeRect());
    // A canvas below another is walked twice: its covers, and so its lines, repeat.
    std::sort(problems.begin(), problems.end());
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    return problems;
}

namespace {

// From the loaded level's start to its last shooting point, clearing each
// cluster in turn, checks the view at each point on every screen. A scene with
// no player is checked where it starts.
std::vector<std::string> WalkShootingPoints(HeadlessGame& game, const std::string& name) {
    std::vector<std::string> problems;
    game.StepSeconds(kSettle);
    PlayerMove* mover = PlayerMove::instance.get();
    PlatformManager* platforms = PlatformManager::instance.get();
    const int points = mover ? std::max<int>(1, mover->shootPoints.size()) : 1;
    for (int point = 1; point <= points && platforms; ++point) {
        CheckOnEveryScreen(game.world(), name + ", shooting point " + std::to_string(point),
                           problems);
        PlatformCluster* cluster = ClusterInPlay(*platforms);
        if (!cluster || !mover) break; // the last point: the finish or the boss
        // The cluster is cleared at once; the player jumps and lands on the next point.
        for (const Ref<SceneObject>& p : cluster->platforms)
            if (const Platform* platform = p ? p->GetBehaviour<Platform>() : nullptr)
                if (SceneObject* holder = platform->enemyHolder.get())
                    for (int e = 0; e < holder->childCount(); ++e)
                        Destroy(*holder->GetChild(e));
        const int next = mover->pointNumber;
        if (!game.StepUntil([&] { return mover->pointNumber > next && !mover->isPlayerMoving; }))
            return {name + ": the player did not reach shooting point " +
                    std::to_string(point + 1)};
        game.StepSeconds(kSettle);
    }
    return problems;
}

} // namespace

std::vector<std::string> CheckLevelView(int level, const std::string& assetsDir) {
    const std::string name = "level " + std::to_string(level);
    HeadlessGame game(assetsDir);
    std::string error;
    if (!game.Start(level, error)) return {name + ": " + error};
    World& world = game.world();
    if (!game.StepUntil([&] {
            return world.scenes().sceneCount() > 1 && PlatformManager::instance &&
                   PlayerMove::instance;
        }))
        return {name + ": the level did not load"};
    return WalkShootingPoints(game, name);
}

std::vector<std::string> CheckSceneView(const std::string& scene, const std::string& assetsDir) {
    HeadlessGame game(assetsDir);
    std::string error;
    if (!game.StartScene(scene, error)) return {scene + ": " + error};
    if (!game.StepUntil([] { return bool(PlatformManager::instance); }))
        return {scene + ": no platforms"};
    return WalkShootingPoints(game, scene);
}

std::vector<std::string> SandboxScenes(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    const fs::path scenes = fs::path(assetsDir.empty() ? VOLLEY_ASSETS_DIR : assetsDir) / "scenes";
    std::vector<std::string> found;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(scenes, ec)) {
        const std::string file = e.path().filename().string();
        if (e.is_regular_file(ec) && file.ends_with("_sandbox.json"))
            found.push_back("scenes/" + file);
    }
    std::sort(found.begin(), found.end());
    return found;
}

int RunViewCheck(const std::string& assetsDir) {
    RegisterEngineTypes();
    RegisterGameTypes();
    int levels = 0;
    {
        WorldOptions options;
        if (!assetsDir.empty()) options.assetsDir = assetsDir;
        World world(options);
        std::string error;
        if (!LoadGameProject(world, error)) {
            std::fprintf(stderr, "volley: %s\n", error.c_str());
            return 2;
        }
        levels = world.scenes().sceneCountInBuildSettings() - 1;
    }
    Log::SetEcho(false);
    size_t count = 0;
    auto report = [&](const std::vector<std::string>& problems) {
        for (const std::string& problem : problems)
            std::printf("%s\n", problem.c_str());
        count += problems.size();
    };
    for (int level = 1; level <= levels; ++level)
        report(CheckLevelView(level, assetsDir));
    const std::vector<std::string> sandboxes = SandboxScenes(assetsDir);
    for (const std::string& scene : sandboxes)
        report(CheckSceneView(scene, assetsDir));
    Log::SetEcho(true);
    if (count == 0)
        std::printf("%d levels and %zu sandboxes viewed at every shooting point on %zu screens: "
                    "nothing covered\n",
                    levels, sandboxes.size(), ViewScreens().size());
    return count == 0 ? 0 : 2;
}
