/*
 * Draws the aiming preview by stepping along the arrow's path and casting rays between
 * neighbouring markers. ShowTrajectory places a marker, then SetRays tests the segment behind it
 * for gates and ground; the first ground hit or a drop below kLowestPoint ends the walk. What was
 * met then decides the markers shown, the line, the gate glows and the size of the aim circle.
 * OnStart must have run before, since it fills `spheres`, which the walk indexes without a check.
 */
#include "archery/TrajectoryRenderer.h"

#include "kit/NeaonActivator.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>

namespace {

constexpr float kLowestPoint = -20; // the path ends below this height
constexpr float kAimCircleLift = 0.1f;

// Only a real change reaches SetActive, as ShowTrajectory goes over all the markers in each call.
void Show(SceneObject& o, bool active) {
    if (o.activeSelf() != active) o.SetActive(active);
}

} // namespace

void TrajectoryRenderer::fields(FieldVisitor& v) {
    v("sphere", sphere);
    v("multipliersLayerMask", multipliersLayerMask);
    v("platformsLayerMask", platformsLayerMask);
    v("aimCircle", aimCircle);
    v("trajectoryStart", trajectoryStart);
}

void TrajectoryRenderer::OnStart() {
    if (SceneObject* circle = aimCircle.get()) circle->SetActive(false);
    lr = object().GetBehaviour<LineRenderer>();
    if (LineRenderer* line = lr.get()) line->SetEnabled(false);
    spheres.assign(kPoints, nullptr);
    if (const SceneObject* marker = sphere.get())
        for (Ref<SceneObject>& slot : spheres) {
            slot = Instantiate(*marker, &object());
            // Hidden until the bow is drawn: at rest they would all sit at the
            // bow, in front of the camera.
            if (SceneObject* o = slot.get()) Show(*o, false);
        }
}

void TrajectoryRenderer::ShowTrajectory(Vector3 origin, Vector3 speed) {
    int total = 0;
    std::vector<Ref<ArrowGate>> gatesToLight;
    int count = 0;

    LineRenderer* line = lr.get();
    if (line) line->SetEnabled(true);
    std::array<Vector3, kPoints> points{};
    int lineCount = kPoints;
    int lastPlaced = kPoints - 1;

    for (int i = 0; i < kPoints; ++i) {
        float t = i * kTimeStep;
        // Constant acceleration: point 20 is at t = 1 s, so it lies at origin + speed + half of
        // gravity.
        Vector3 p = origin + speed * t + 0.5f * Physics::gravity() * t * t;
        if (p.y < kLowestPoint) {
            lineCount = i - 1;
            lastPlaced = i - 1;
            break;
        }
        points[i] = p;
        // Markers below trajectoryStart stay at their rest position under the renderer.
        SceneObject* marker = spheres[i].get();
        // Marker trajectoryStart is placed though it stays hidden, because the ray to the next
        // marker starts from it.
        if (marker && i >= trajectoryStart) marker->SetPosition(p);
        if (i < 1) continue;
        SceneObject* previous = spheres[i - 1].get();
        if (!previous || !marker) continue;
        if (SetRays(*previous, *marker, count, gatesToLight)) {
            // With a ground hit on the segment to marker 10 and trajectoryStart 4, markers 5 to 10
            // show and the line has 9 points, 0 to 8.
            lineCount = i - 1;
            lastPlaced = i;
            break;
        }
        // The ground segment breaks out before this, so its gates are lit but do not enlarge the
        // circle.
        total += count;
    }

    for (int j = 0; j < kPoints; ++j)
        if (SceneObject* marker = spheres[j].get())
            Show(*marker, j > trajectoryStart && j <= lastPlaced);

    if (line) {
        // A path that starts below kLowestPoint arrives here with -1.
        lineCount = std::max(0, lineCount);
        line->SetPositionCount(lineCount);
        // The line runs from the arrow's tip, where no marker is shown: seen from
        // behind the bow it is what joins the bow to the markers further out.
        for (int k = 0; k < lineCount; ++k)
            line->SetPosition(k, points[k]);
    }

    LightGates(gatesToLight);

    if (SceneObject* aim = aimCircle.get()) {
        // n comes to total + 1, and each call moves the scale half of the way there: with two gate
        // volumes a circle of scale 1 goes to 2, then 2.5, then 2.75.
        float n = (total + 1) * 0.2f * 5;
        Vector3 s = aim->localScale();
        aim->SetLocalScale(s + 0.5f * (Vector3(n, n, n) - s));
    }
}

bool TrajectoryRenderer::SetRays(SceneObject& firstPos, SceneObject& secondPos, int& circlesOrigin,
                                 std::vector<Ref<ArrowGate>>& gatesToLight) {
    Vector3 from = firstPos.position();
    Vector3 delta = secondPos.position() - from;
    float length = delta.magnitude();
    // Reset first, so the early return below reports no gates instead of the previous segment's
    // count.
    circlesOrigin = 0;
    // A segment of zero length (markers still at rest) meets nothing.
    if (length <= 1e-6f) return false;
    Vector3 direction = delta / length;
    circlesOrigin = DetectMultipliers(from, direction, length, multipliersLayerMask, gatesToLight);

    RaycastHit hit;
    if (!Physics::Raycast(from, direction, hit, length, platformsLayerMask)) return false;
    SceneObject* aim = aimCircle.get();
    if (hit.collider && hit.collider->object().CompareTag("Ground")) {
        if (aim) {
            aim->SetActive(true);
            // Lies flat on what it landed on.
            aim->SetPositionAndRotation(hit.point + Vector3(0, kAimCircleLift, 0),
                                        Quaternion::FromToRotation(Vector3::up(), hit.normal));
        }
        return true;
    }
    // A platform without the Ground tag hides the circle but does not end the path; a later
    // segment that meets the ground shows it again.
    if (aim) aim->SetActive(false);
    return false;
}

int TrajectoryRenderer::DetectMultipliers(Vector3 origin, Vector3 direction, float length,
                                          int layerMask,
                                          std::vector<Ref<ArrowGate>>& gatesToLight) {
    // Cleared for each segment: a volume met in two segments counts twice in the total, while its
    // gate enters gatesToLight once.
    multipliers.clear();
    if (layerMask == 0) return 0;
    std::vector<RaycastHit> hits =
        Physics::RaycastAll(origin, direction, length, layerMask, QueryTriggerInteraction::Collide);
    int count = 0;
    for (const RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        Ref<SceneObject> volume = &hit.collider->object();
        if (std::find(multipliers.begin(), multipliers.end(), volume) != multipliers.end())
            continue;
        multipliers.push_back(volume);
        ++count;
        Ref<ArrowGate> gate = ArrowGate::Of(*volume);
        if (gate && std::find(gatesToLight.begin(), gatesToLight.end(), gate) == gatesToLight.end())
            gatesToLight.push_back(gate);
    }
    return count;
}

void TrajectoryRenderer::LightGates(const std::vector<Ref<ArrowGate>>& gatesToLight) {
    auto crossed = [&](const ArrowGate& gate) {
        return std::find(gatesToLight.begin(), gatesToLight.end(), &gate) != gatesToLight.end();
    };
    // A gate lit by the last call that has left play since is dimmed as well.
    for (const Ref<ArrowGate>& gate : lit_)
        if (const ArrowGate* g = gate.get(); g && !crossed(*g))
            if (NeaonActivator* glow = g->Glow()) glow->Deactivate();
    world().components().ForEach<ArrowGate>([&](ArrowGate& gate) {
        NeaonActivator* glow = gate.Glow();
        if (!glow) return;
        if (crossed(gate))
            glow->Activate();
        else
            glow->Deactivate();
    });
    // Replaced last, since the first loop needs the gates of the previous call.
    lit_ = gatesToLight;
}

// Gate glows and `lit_` stay as the last ShowTrajectory left them.
void TrajectoryRenderer::HideTrajectory() {
    if (LineRenderer* line = lr.get()) line->SetEnabled(false);
    if (SceneObject* aim = aimCircle.get()) aim->SetActive(false);
    for (const Ref<SceneObject>& marker : spheres)
        if (SceneObject* o = marker.get()) Show(*o, false);
}
