// A multiplier lane of the finish area: shows "x" and its number. A runner of
// the finish crowd that falls nearest to this lane pays its coins this many
// times and adds the number to the finish bonus (see FinishEnemySpawn.h).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/Render.h"

class Finish : public Behaviour {
public:
    Ref<TextLabel> multiplierText; // shows the multiplier
    int multiplier = 0;            // the number shown

    void fields(FieldVisitor& v) override;

protected:
    void OnStart() override;
};
