// On each preview marker (see TrajectoryRenderer.h): while a marker is inside a
// multiplier gate's volume every marker of the preview swells, so the aimed
// path shows that it runs through a gate.
#pragma once

#include "archery/TrajectoryRenderer.h"
#include "platform/core/Behaviour.h"

class BoosterCollisionDetection : public Behaviour {
public:
    Ref<TrajectoryRenderer> trjRend;                      // the preview above, found on creation
    Vector3 originalScale = Vector3(0.08f, 0.08f, 0.08f); // the markers' normal local scale
    static constexpr float kSwollen = 0.5f;

    void fields(FieldVisitor& v) override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void ScaleMarkers(Vector3 scale);
    bool inGate_ = false;
};
