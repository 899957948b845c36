// Dresses the bow or an arrow in the look the player chose in the shop: each
// time its object is switched on (the bow when its level starts, an arrow when
// it leaves the pool or is cloned), the mesh renderers below `model` take the
// look's colours and meshes by their objects' names. Appearance only.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

struct Look;

class BowLook : public Behaviour {
public:
    Ref<SceneObject> model; // designer-set: the parts to dress

    void fields(FieldVisitor& v) override { v("model", model); }

    // Dresses the parts in `look`.
    void Apply(const Look& look);

protected:
    void OnEnable() override;
};
