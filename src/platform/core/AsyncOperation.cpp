/*
 * Holds handlers until Complete raises them, with the state set first so they see the final
 * result; later handlers run at once.
 */
#include "platform/core/AsyncOperation.h"

void AsyncOperation::OnCompleted(std::function<void()> handler) {
    if (state_->done)
        handler();
    else
        state_->completed += std::move(handler);
}

void AsyncOperation::Complete(std::string error) {
    state_->error = std::move(error);
    state_->done = true;
    state_->progress = 1;
    state_->completed.Invoke();
    state_->completed.Clear();
}
