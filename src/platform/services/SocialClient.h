// The social client, a local stand-in: initialisation completes at the start
// of the next frame (as a networked client would, later than the call), and
// app activation events are counted.
#pragma once

#include "platform/core/WorldSystem.h"

#include <functional>

class SocialClient : public WorldSystem {
public:
    bool IsInitialized() const { return initialized_; }
    // Starts initialising; `onComplete` runs at the start of the next frame.
    // A call while one is pending replaces its callback; once initialised the
    // callback runs at the start of the next frame all the same.
    void Init(std::function<void()> onComplete);
    // Records one app activation event.
    void ActivateApp();
    int activations() const { return activations_; }

    void Input(World& world) override;

private:
    bool initialized_ = false;
    bool pending_ = false;
    std::function<void()> onComplete_;
    int activations_ = 0;
};
