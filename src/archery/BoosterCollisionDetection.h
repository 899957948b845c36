// On each preview marker (see TrajectoryRenderer.h): while a marker is inside the
// volume of a gate with a glow (see ArrowGate::Glow) every marker of the preview
// swells and takes the gate colour, so the aimed path shows that it runs
// through a gate.
#pragma once

#include "archery/TrajectoryRenderer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/render/Render.h"

#include <vector>

class BoosterCollisionDetection : public Behaviour {
public:
    Ref<TrajectoryRenderer> trjRend;                      // the preview above, found on creation
    Vector3 originalScale = Vector3(0.08f, 0.08f, 0.08f); // the markers' normal local scale
    // The markers' scale while the path runs through a gate. The shipped marker
    // swells far less than this default, which turns the path into a white blob
    // seen from the bow.
    Vector3 swollenScale = Vector3(0.5f, 0.5f, 0.5f);
    Color swollenColor = Color::white(); // the markers' colour meanwhile (white: unchanged)

    void fields(FieldVisitor& v) override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void ScaleMarkers(Vector3 scale, bool swollen);
    // Colours this marker's renderers `c`, or back to their own colours.
    void Tint(Color c, bool swollen);
    bool inGate_ = false;
    std::vector<Ref<MeshRenderer>> renderers_; // this marker's, found on creation
    std::vector<Color> ownColors_;             // their colours on creation
};
