/*
 * Draws one level of the project from above into a picture file. RunLevelMap loads the level, lets
 * it run until the spawned objects are in place, puts the level's own cameras, fog and labels out
 * of the way, then adds a camera, labels, a path line and a scale bar as ordinary scene objects
 * and takes a screenshot. FrameLevel decides the view from the positions of the level's main
 * objects, and the sizes of what is added are reckoned in pixels and turned into world units
 * through that view. The view must therefore be taken after the level has settled and before
 * anything is placed.
 */
#include "tools/LevelMap.h"
#include "tools/SceneQuery.h"

#include "GameTypes.h"
#include "archery/ArrowGate.h"
#include "arena/Boss.h"
#include "arena/Finish.h"
#include "arena/FinishEnemySpawn.h"
#include "arena/Platform.h"
#include "arena/PlayerMove.h"
#include "levelgen/GeneratedLevels.h"
#include "platform/EngineTypes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = MapView::kWidth, kHeight = MapView::kHeight;
// Added to the half height, so the sides get it scaled by the aspect: at least 4.5 units for a
// frame of 900 by 1600.
constexpr float kMarginUnits = 8;  // around what the level holds
constexpr float kLabelPixels = 30; // labels are grown to about this height
constexpr int kSettleFrames = 3;   // spawners lay out their grids on the first frames

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "volley: %s\n", message.c_str());
    return status;
}

// The ground rectangle around the added points; height is ignored. It starts inside out, so the
// first Add sets both ends, and a single point counts as not empty.
struct Bounds {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    void Add(Vector3 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    bool empty() const { return minX > maxX; }
};

SceneObject* AddLine(World& world, const std::string& name, std::vector<Vector3> points,
                     float width, Color color) {
    SceneObject* o = world.CreateObject(name);
    auto* line = o->AddBehaviour<LineRenderer>();
    line->positions = std::move(points);
    line->width = width;
    line->color = color;
    return o;
}

void AddLabel(World& world, const std::string& text, Vector3 at, float size, Color color) {
    SceneObject* o = world.CreateObject("Map Label " + text);
    o->SetPosition(at);
    auto* label = o->AddBehaviour<TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
}

// The largest of 1, 2, 5, 10, 20, 50, ... metres that fits in a quarter of `span`.
float ScaleLength(float span) {
    float length = 1;
    // The steps rise, so the last one that fits wins: a span of 90 has a quarter of 22.5 and gives
    // 20. A span below 8 keeps the starting 1, and the bar stops growing at 500.
    for (float step : {2.f, 5.f, 10.f, 20.f, 50.f, 100.f, 200.f, 500.f})
        if (step <= span / 4) length = step;
    return length;
}

// The shooting points in the order the player visits them, as world positions. Unset references
// are skipped, so the numbers drawn on the map count the points that exist, not the slots of the
// list.
std::vector<Vector3> TravelPath(Scene& scene) {
    std::vector<Vector3> path;
    for (PlayerMove* move : AllBehaviours<PlayerMove>(scene))
        for (const Ref<SceneObject>& point : move->shootPoints)
            if (point) path.push_back(point->position());
    return path;
}

} // namespace

Vector2 MapView::ToPixel(Vector3 world) const {
    // Rows count downward while +z is up, hence the minus for z. With a half height of 80 a pixel
    // is 0.1 units, so a point 10 right of and 20 above the centre lands at (550, 600).
    const float perPixel = unitsPerPixel();
    return {kWidth / 2.f + (world.x - centre.x) / perPixel,
            kHeight / 2.f - (world.z - centre.z) / perPixel};
}

MapView FrameLevel(Scene& scene) {
    // Positions alone count, not the sizes of the objects; the margin has to take in what sticks
    // out around them.
    Bounds b;
    for (Vector3 p : TravelPath(scene))
        b.Add(p);
    for (Platform* p : AllBehaviours<Platform>(scene))
        b.Add(p->object().position());
    for (ArrowGate* g : AllBehaviours<ArrowGate>(scene))
        b.Add(g->object().position());
    for (Finish* f : AllBehaviours<Finish>(scene))
        b.Add(f->object().position());
    for (FinishEnemySpawn* f : AllBehaviours<FinishEnemySpawn>(scene))
        b.Add(f->object().position());
    for (Boss* boss : AllBehaviours<Boss>(scene))
        b.Add(boss->object().position());
    // A level with none of these objects is framed around the origin, so the centre and half
    // height stay finite.
    if (b.empty()) b.Add({0, 0, 0});
    const float aspect = float(kWidth) / float(kHeight);
    MapView view;
    // The width is divided by the aspect to compare it with the depth. A level 40 wide and 100
    // deep gives max(50, 35.6) + 8 = 58. The margin also keeps the half height above zero for a
    // single point, and the pixel scale divides by it.
    view.halfHeight =
        std::max((b.maxZ - b.minZ) / 2, (b.maxX - b.minX) / 2 / aspect) + kMarginUnits;
    view.centre = {(b.minX + b.maxX) / 2, 0, (b.minZ + b.maxZ) / 2};
    return view;
}

int RunLevelMap(int level, const std::string& file, const std::string& assetsDir) {
    RegisterEngineTypes();
    RegisterGameTypes();
    // The window outlives the world: the renderer, a system of the world, frees
    // its GL objects while the window's context is still there.
    std::unique_ptr<Window> window;
    WorldOptions options;
    if (!assetsDir.empty()) options.assetsDir = assetsDir;
    World world{options};
    std::string error;
    if (!LoadGameProject(world, error)) return Fail(error, 2);
    // Entry 0 is the main scene, so a level's number is also its index in the list: 11 scenes make
    // levels 1 to 10.
    const int levels = world.scenes().sceneCountInBuildSettings() - 1;
    if (level < 1 || level > levels)
        return Fail("--level-map: the project lists levels 1 to " + std::to_string(levels) +
                        ", not " + std::to_string(level),
                    2);

    WindowSettings ws;
    ws.title = "Volley level map";
    ws.width = 360;
    ws.height = 640;
    ws.vsync = false;
    ws.hidden = true;
    window = Window::Open(ws, &error);
    if (!window) return Fail("no GL context for the map: " + error, 1);
    // The picture takes its size from these options, not from the small hidden window, which is
    // there for its context.
    RendererOptions ro;
    ro.width = kWidth;
    ro.height = kHeight;
    ro.toWindow = false;
    std::unique_ptr<Renderer> created = Renderer::Create(*window, ro, &error);
    if (!created) return Fail("no renderer: " + error, 1);
    Renderer& renderer = world.AddSystem(std::move(created));

    Scene* scene = world.scenes().LoadSceneNow(world.scenes().ScenePathAt(level), &error);
    if (!scene) return Fail(error, 2);
    world.scenes().SetActiveScene(scene);
    // Echo stays off until the picture is taken and the scenes are unloaded. There is no return in
    // between; an early exit added there has to switch it on again.
    Log::SetEcho(false);
    // The enemy counts and the frame are read from the scene below, so the spawners must have done
    // their work first.
    for (int i = 0; i < kSettleFrames; ++i)
        world.Frame(1.0 / 60);

    // The map's own camera alone draws; the level's cameras stand aside.
    for (Camera* c : AllBehaviours<Camera>(*scene))
        c->SetEnabled(false);
    // Seen from 300 units up, fog meant for the level's own cameras could hide the ground.
    for (RenderSettings* r : AllBehaviours<RenderSettings>(*scene))
        r->fog = false;

    const std::vector<Vector3> path = TravelPath(*scene);
    const MapView view = FrameLevel(*scene);
    const float aspect = float(kWidth) / float(kHeight);
    const float halfHeight = view.halfHeight;
    const float unitsPerPixel = view.unitsPerPixel();
    const Vector3 centre = view.centre;

    // The centre has height 0, so the camera hangs at 300 and looks straight down. Its clip planes
    // at 1 and 600 take in heights from 299 down to -300. The half height goes in as the
    // orthographic size, which makes the picture agree with MapView::ToPixel.
    SceneObject* eye = world.CreateObject("Map Camera");
    eye->tag = "MainCamera";
    eye->SetPosition(centre + Vector3(0, 300, 0));
    eye->SetEulerAngles({90, 0, 0});
    auto* camera = eye->AddBehaviour<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = halfHeight;
    camera->nearClipPlane = 1;
    camera->farClipPlane = 600;
    renderer.SetCamera(camera);

    // The level's own labels give way to the map's, drawn in one ink at one
    // size beside what they name.
    for (TextLabel* label : AllBehaviours<TextLabel>(*scene))
        label->SetEnabled(false);
    // Turns pixels into world units: at 0.1 units per pixel the text is 3 units high and its
    // offset 12 units, which is 120 pixels at whatever scale the level is drawn.
    const float text = kLabelPixels * unitsPerPixel;
    const float lift = 12; // above the platforms, under the camera
    const Color ink = Color::FromHex("#1B2433");
    const Vector3 beside{4 * text, lift, 0};
    for (Platform* p : AllBehaviours<Platform>(*scene)) {
        // The enemies standing there after the settling frames; a platform without a holder shows
        // 0.
        const int count = p->enemyHolder ? p->enemyHolder->childCount() : 0;
        AddLabel(world, std::to_string(count) + (p->isFinal ? " final" : ""),
                 p->object().position() + beside, text, ink);
    }
    for (ArrowGate* g : AllBehaviours<ArrowGate>(*scene))
        AddLabel(world, g->Label(), g->object().position() + beside, text, g->Ink());
    for (Finish* lane : AllBehaviours<Finish>(*scene))
        AddLabel(world, "x" + std::to_string(lane->multiplier),
                 lane->object().position() + Vector3(0, lift, 0), text, ink);
    for (Boss* boss : AllBehaviours<Boss>(*scene))
        AddLabel(world, "BOSS " + std::to_string(int(std::lround(boss->maxHealth))),
                 boss->object().position() + beside, 1.3f * text, Color::FromHex("#C8102E"));

    const Color pathColour = Color::FromHex("#FF4FA3");
    std::vector<Vector3> raised;
    // The numbers start at 1 and stand 90 pixels to the left of their points, on the other side
    // from the platform and gate labels.
    for (size_t i = 0; i < path.size(); ++i) {
        raised.push_back(path[i] + Vector3(0, lift, 0));
        AddLabel(world, std::to_string(i + 1),
                 path[i] + Vector3(-3 * kLabelPixels * unitsPerPixel, lift, 0),
                 1.3f * kLabelPixels * unitsPerPixel, pathColour);
    }
    if (raised.size() > 1) AddLine(world, "Map Path", raised, 6 * unitsPerPixel, pathColour);

    // The span is the full width of the view. A half height of 58 shows 65.25 units, a quarter of
    // that is 16.3, and the bar becomes 10 m long.
    const float length = ScaleLength(2 * halfHeight * aspect);
    // Near the bottom left corner: about 5.3 units in from the left edge and 4 up from the bottom
    // one.
    const Vector3 start{centre.x - halfHeight * aspect + 2 * kMarginUnits / 3, lift,
                        centre.z - halfHeight + kMarginUnits / 2};
    AddLine(world, "Map Scale", {start, start + Vector3(length, 0, 0)}, 8 * unitsPerPixel, ink);
    AddLabel(world, std::to_string(int(length)) + " m",
             start + Vector3(length / 2, 0, 2 * kLabelPixels * unitsPerPixel),
             kLabelPixels * unitsPerPixel, ink);

    // The objects added above and the new camera need one frame to be drawn before the screenshot
    // can show them.
    world.Frame(1.0 / 60);
    const bool written = renderer.Screenshot(file, &error);
    world.scenes().UnloadAllNow();
    Log::SetEcho(true);
    if (!written) return Fail(error, 1);
    std::printf("level %d map written to %s\n", level, file.c_str());
    return 0;
}
