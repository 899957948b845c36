// Keeps the trails below its object at most `maxLength` world units long: each
// frame their lifetime is cut to the time the object takes to cover that
// distance at its current speed (never longer than the designed time). The
// travel camera follows the player from a few units behind; a trail reaching
// back that far would cross its lens and fill the screen.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Render.h"

#include <vector>

class TrailLength : public Behaviour {
public:
    // Before the trails' own late step, which drops their old points.
    static constexpr int executionOrder = -1;

    float maxLength = 1.5f; // world units; designer-set

    void fields(FieldVisitor& v) override;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    struct Limited {
        Ref<TrailRenderer> trail;
        float designedTime = 0;
    };
    std::vector<Limited> trails_;
    Vector3 lastPosition_;
};
