// A gate that slides to and fro along one local axis, standing still while
// the player's arrows fly; once disabled it never moves again.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class BoosterMove : public Behaviour {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float maxLimit = 2.5f; // the far end of the slide on `axis` (local units)
    float duration = 2;    // seconds from the start to the far end
    Axis axis = Axis::X;

    void fields(FieldVisitor& v) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
};

VOLLEY_ENUM(BoosterMove::Axis, {{"X", 0}, {"Y", 1}, {"Z", 2}});
