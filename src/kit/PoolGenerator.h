// Fills the level's pools from the designer's list on its first frame, before
// any user of the pools takes its first frame step.
#pragma once

#include "kit/PoolData.h"
#include "platform/core/Behaviour.h"

#include <vector>

class PoolGenerator : public Behaviour {
public:
    using PoolData = ::PoolData;
    static constexpr int executionOrder = -1000;

    // In creation order; each entry's name is set from its template on creation.
    std::vector<PoolData> pools;

    void fields(FieldVisitor& v) override;
    // Asks the pool manager for one pool per entry; entries without a template are skipped.
    void CreatePools();

protected:
    void OnCreate() override;
    void OnStart() override;
};
