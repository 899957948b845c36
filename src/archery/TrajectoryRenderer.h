// The aiming preview: markers along the ballistic path of the arrow on the bow,
// the aim circle where the path first meets the ground, and the glow of the
// multiplier gates the path passes through. A child of the bow.
//
// Level art decided here: the marker template (templates/archery/trajectory_marker.json)
// carries a small trigger sphere tagged "Trajectory" on layer Trajectory with a
// kinematic body, so enemies under the aim light up, and a BoosterCollisionDetection,
// so the markers swell while the path runs through a multiplier gate. Markers past
// the last point of a call are hidden (not left at the world origin); the line
// renderer draws the computed path, from the first visible marker on.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/render/Render.h"

#include <vector>

class TrajectoryRenderer : public Behaviour {
public:
    static constexpr int kPoints = 200; // path points, 0.05 s apart
    static constexpr float kTimeStep = 0.05f;

    Ref<SceneObject> sphere;                   // the marker template
    int multipliersLayerMask = 0;              // layers of the multiplier gates' colliders
    int platformsLayerMask = 0;                // layers of platforms and ground
    Ref<LineRenderer> lr;                      // on the same object, found on the first frame
    std::vector<Ref<SceneObject>> spheres;     // one marker per path point
    Ref<SceneObject> aimCircle;                // the landing marker
    std::vector<Ref<SceneObject>> multipliers; // scratch: gate colliders of one segment
    int trajectoryStart = 4;                   // markers up to this index stay hidden

    void fields(FieldVisitor& v) override;

    // Recomputes the whole preview for a launch from `origin` at `speed`.
    void ShowTrajectory(Vector3 origin, Vector3 speed);
    // Hides the line, the markers and the aim circle.
    void HideTrajectory();
    // One path segment between two markers: counts its gates into `circlesOrigin`,
    // names the circle of the first one in `circleToShine`; true when it meets
    // the ground (the aim circle is then placed on it).
    bool SetRays(SceneObject& firstPos, SceneObject& secondPos, int& circlesOrigin,
                 Ref<SceneObject>& circleToShine);
    // The distinct gate colliders on the ray within `length`; `circleToShine` is
    // the parent's parent of the first one reported.
    int DetectMultipliers(Vector3 origin, Vector3 direction, float length, int layerMask,
                          Ref<SceneObject>& circleToShine);

protected:
    void OnStart() override;
};
