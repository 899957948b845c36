/*
 * Init only stores the callback; the next Input marks the client initialised, then runs it.
 */
#include "platform/services/SocialClient.h"

#include "platform/core/Log.h"

void SocialClient::Init(std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
    pending_ = true;
}

void SocialClient::ActivateApp() {
    ++activations_;
    Log::Info("social: app activated");
}

void SocialClient::Input(World&) {
    if (!pending_) return;
    pending_ = false;
    initialized_ = true;
    // Moved out first, so a callback that calls Init again keeps its new request.
    std::function<void()> done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
}
