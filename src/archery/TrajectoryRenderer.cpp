/*
 * Samples the arrow's flight at fixed time steps, moves a marker to each sample and casts a ray
 * along every segment between neighbouring markers. The rays decide where the path ends, which
 * gates glow and how large the aim circle grows. OnStart must run before ShowTrajectory, because
 * it sizes the marker list that the path loop indexes. The segments are read back from the
 * markers' positions, not from the computed points, so without markers the line is still drawn but
 * neither ground nor gates are found.
 */
#include "archery/TrajectoryRenderer.h"

#include "arena/PlatformManager.h"
#include "kit/NeaonActivator.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>

namespace {

constexpr float kLowestPoint = -20; // the path ends below this height
constexpr float kAimCircleLift = 0.1f;

// Skips the call when the state already fits, since ShowTrajectory runs through all the markers
// every time.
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
    // The list gets its full length even without a template; the slots then stay null and each use
    // checks for that.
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
    std::vector<Ref<SceneObject>> circlesToLight;
    int count = 0;
    Ref<SceneObject> circle;

    LineRenderer* line = lr.get();
    if (line) line->SetEnabled(true);
    std::array<Vector3, kPoints> points{};
    int lineCount = kPoints;
    int lastPlaced = kPoints - 1;

    for (int i = 0; i < kPoints; ++i) {
        float t = i * kTimeStep;
        // Position under constant acceleration. With speed (0, 10, 20) and gravity (0, -10, 0), i
        // = 10 gives t = 0.5 and an offset of (0, 5 - 1.25, 10) = (0, 3.75, 10).
        Vector3 p = origin + speed * t + 0.5f * Physics::gravity() * t * t;
        if (p.y < kLowestPoint) {
            // If point 30 is the first one too low, the line gets 29 points (0 to 28) and the
            // markers show up to 29. If point 0 is already too low, both values become -1: no
            // marker shows, and the line count is raised to 0 further down.
            lineCount = i - 1;
            lastPlaced = i - 1;
            break;
        }
        points[i] = p;
        // Markers below trajectoryStart stay at their rest position under the renderer.
        SceneObject* marker = spheres[i].get();
        if (marker && i >= trajectoryStart) marker->SetPosition(p);
        if (i < 1) continue;
        // With trajectoryStart at 4, segments 1 to 3 join markers at rest and have no length;
        // segment 4 runs from the rest position to point 4, and from there on the segments follow
        // the path.
        SceneObject* previous = spheres[i - 1].get();
        if (!previous || !marker) continue;
        if (SetRays(*previous, *marker, count, circle)) {
            // On landing, marker i is kept, as it is the end of the segment that met the ground,
            // while the line stops short of it. The break also leaves the gates of this last
            // segment out of the total.
            lineCount = i - 1;
            lastPlaced = i;
            break;
        }
        total += count;
        // The same circle may be added by several segments; that does no harm, as the list is only
        // searched.
        if (circle) circlesToLight.push_back(circle);
    }

    for (int j = 0; j < kPoints; ++j)
        if (SceneObject* marker = spheres[j].get())
            Show(*marker, j > trajectoryStart && j <= lastPlaced);

    if (line) {
        lineCount = std::max(0, lineCount);
        line->SetPositionCount(lineCount);
        // The line runs from the arrow's tip, where no marker is shown: seen from
        // behind the bow it is what joins the bow to the markers further out.
        for (int k = 0; k < lineCount; ++k)
            line->SetPosition(k, points[k]);
    }

    if (PlatformManager* platforms = PlatformManager::instance.get())
        for (const Ref<SceneObject>& gate : platforms->multiplierCircles) {
            SceneObject* o = gate.get();
            NeaonActivator* neon = o ? o->GetBehaviour<NeaonActivator>() : nullptr;
            if (!neon) continue;
            // Every gate is set one way or the other on each call, so a glow goes out as soon as
            // the aim leaves its gate.
            bool lit = std::find(circlesToLight.begin(), circlesToLight.end(), gate) !=
                       circlesToLight.end();
            if (lit)
                neon->Activate();
            else
                neon->Deactivate();
        }

    if (SceneObject* aim = aimCircle.get()) {
        // The factors cancel out to total + 1, so two gates give a target scale of 3. Each call
        // covers half of the remaining distance: from 1 to 2, then 2.5, then 2.75.
        float n = (total + 1) * 0.2f * 5;
        Vector3 s = aim->localScale();
        aim->SetLocalScale(s + 0.5f * (Vector3(n, n, n) - s));
    }
}

bool TrajectoryRenderer::SetRays(SceneObject& firstPos, SceneObject& secondPos, int& circlesOrigin,
                                 Ref<SceneObject>& circleToShine) {
    Vector3 from = firstPos.position();
    Vector3 delta = secondPos.position() - from;
    float length = delta.magnitude();
    // Both results are reset before any return, so the caller never adds up values left from the
    // previous segment.
    circleToShine = nullptr;
    circlesOrigin = 0;
    // A segment of zero length (markers still at rest) meets nothing.
    if (length <= 1e-6f) return false;
    Vector3 direction = delta / length;
    circlesOrigin = DetectMultipliers(from, direction, length, multipliersLayerMask, circleToShine);

    RaycastHit hit;
    if (!Physics::Raycast(from, direction, hit, length, platformsLayerMask)) return false;
    SceneObject* aim = aimCircle.get();
    // Only a hit tagged as ground ends the path. Another object on these layers hides the aim
    // circle and lets the path run on.
    if (hit.collider && hit.collider->object().CompareTag("Ground")) {
        if (aim) {
            aim->SetActive(true);
            // Lies flat on what it landed on.
            aim->SetPositionAndRotation(hit.point + Vector3(0, kAimCircleLift, 0),
                                        Quaternion::FromToRotation(Vector3::up(), hit.normal));
        }
        return true;
    }
    if (aim) aim->SetActive(false);
    return false;
}

int TrajectoryRenderer::DetectMultipliers(Vector3 origin, Vector3 direction, float length,
                                          int layerMask, Ref<SceneObject>& circleToShine) {
    multipliers.clear();
    circleToShine = nullptr;
    if (layerMask == 0) return 0;
    // Triggers are asked for explicitly, because the gates work through trigger colliders.
    std::vector<RaycastHit> hits =
        Physics::RaycastAll(origin, direction, length, layerMask, QueryTriggerInteraction::Collide);
    if (hits.empty()) return 0;
    if (Collider* first = hits.front().collider)
        if (SceneObject* parent = first->object().parent()) circleToShine = parent->parent();
    int count = 0;
    for (const RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        Ref<SceneObject> gate = &hit.collider->object();
        // Counts objects, not hits: hits on A, B and A again give 2.
        if (std::find(multipliers.begin(), multipliers.end(), gate) != multipliers.end()) continue;
        multipliers.push_back(gate);
        ++count;
    }
    return count;
}

void TrajectoryRenderer::HideTrajectory() {
    if (LineRenderer* line = lr.get()) line->SetEnabled(false);
    if (SceneObject* aim = aimCircle.get()) aim->SetActive(false);
    // The markers are only deactivated, so the next ShowTrajectory uses the same objects again.
    for (const Ref<SceneObject>& marker : spheres)
        if (SceneObject* o = marker.get()) Show(*o, false);
}
