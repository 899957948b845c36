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

    // Adds an arrow to `arrows`. A pool short of copies hands out arrows that
    // are still listed; the list is kept free of repeats so that it stays
    // within twice the arrows that exist, however many times they come round.
    void Add(Ref<SceneObject> arrow);

    // True when `arrows` is empty.
    bool CheckIsHolderEmpty() const;
    // Sends every arrow under the holder back to the pool at once.
    void ClearHolder();

protected:
    void OnUpdate() override;

private:
    size_t compactAt_ = 64; // the list's length that sets off the next clean-up
};
