// The parent of every shot arrow and clone, and the list of those still in
// flight (not yet past an enemy, stuck or bounced).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

#include <vector>

class ArrowHolder : public Behaviour {
public:
    // After the supply's per-frame step (see ArrowManager::executionOrder).
    static constexpr int executionOrder = -10;

    std::vector<Ref<SceneObject>> arrows; // arrows in flight

    // True when `arrows` is empty.
    bool CheckIsHolderEmpty() const;
    // Sends every arrow under the holder back to the pool at once.
    void ClearHolder();

protected:
    void OnUpdate() override;
};
