// The aiming preview: markers along the ballistic path of the arrow on the bow,
// the aim circle where the path first meets the ground, and the glow of the
// gates the path passes through (every live gate with a glow is lit or dimmed
// on each call). A child of the bow.
//
// Level art decided here: the marker template (templates/archery/trajectory_marker.json)
// carries a small trigger sphere tagged "Trajectory" on layer Trajectory with a
// kinematic body, so enemies under the aim light up, and a BoosterCollisionDetection,
// so the markers swell while the path runs through a gate with a glow. Markers past
// the last point of a call are hidden (not left at the world origin); the line
// renderer draws the computed path, from the first visible marker on.
#pragma once

#include "archery/ArrowGate.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/render/Render.h"

#include <vector>

class TrajectoryRenderer : public Behaviour {
public:
    static constexpr int kPoints = 200; // path points, 0.05 s apart
    static constexpr float kTimeStep = 0.05f;

    Ref<SceneObject> sphere;               // the marker template
    int multipliersLayerMask = 0;          // layers of the gates' colliders (the preview's rays)
    int platformsLayerMask = 0;            // layers of platforms and ground
    Ref<LineRenderer> lr;                  // on the same object, found on the first frame
    std::vector<Ref<SceneObject>> spheres; // one marker per path point
    Ref<SceneObject> aimCircle;            // the landing marker
    std::vector<Ref<SceneObject>> multipliers; // scratch: gate colliders of one segment
    int trajectoryStart = 4;                   // markers up to this index stay hidden

    void fields(FieldVisitor& v) override;

    // Recomputes the whole preview for a launch from `origin` at `speed`.
    void ShowTrajectory(Vector3 origin, Vector3 speed);
    // Hides the line, the markers and the aim circle.
    void HideTrajectory();
    // One path segment between two markers: counts its gate colliders into
    // `circlesOrigin` and adds the gates they belong to to `gatesToLight`; true
    // when it meets the ground (the aim circle is then placed on it).
    bool SetRays(SceneObject& firstPos, SceneObject& secondPos, int& circlesOrigin,
                 std::vector<Ref<ArrowGate>>& gatesToLight);
    // The number of distinct gate colliders on the ray within `length`; their
    // gates join `gatesToLight`.
    int DetectMultipliers(Vector3 origin, Vector3 direction, float length, int layerMask,
                          std::vector<Ref<ArrowGate>>& gatesToLight);

protected:
    void OnStart() override;

private:
    // Lights the glow of every gate in `gatesToLight` and dims every other.
    void LightGates(const std::vector<Ref<ArrowGate>>& gatesToLight);
    std::vector<Ref<ArrowGate>> lit_; // the gates the last call lit
};
