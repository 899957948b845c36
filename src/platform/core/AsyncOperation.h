// The progress of a scene load or unload that completes over later frames.
// `co_await WaitUntil([op] { return op.isDone(); })` waits for it in a routine.
#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>

class Scene;

class AsyncOperation {
public:
    AsyncOperation() : state_(std::make_shared<State>()) {}
    bool isDone() const { return state_->done; }
    float progress() const { return state_->progress; }
    // Set when the operation ended without doing its work (a broken file, no such scene).
    bool failed() const { return !state_->error.empty(); }
    const std::string& error() const { return state_->error; }
    // The scene a load made, once done.
    Scene* scene() const { return state_->scene; }
    // Raised once when the operation is done; at once if it already is.
    void OnCompleted(std::function<void()> handler);

private:
    friend class SceneManager;
    struct State {
        bool done = false;
        float progress = 0;
        std::string error;
        Scene* scene = nullptr;
        Event<> completed;
    };
    void Complete(std::string error = {});
    std::shared_ptr<State> state_;
};
