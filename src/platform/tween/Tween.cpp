/*
 * Forwards each handle call to the shared core; on an empty handle the calls do nothing, or return
 * false or zero. The setters only store values, which the core's later steps read.
 */
#include "platform/tween/TweenCore.h"

using tween_detail::Core;

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Any negative count means endless, and 0 is raised to 1.
        core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (core_) {
        core_->target.assign(&target);
        core_->hasTarget = true;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (core_) core_->relative = relative;
    return *this;
}

void Tween::Pause() {
    if (core_ && !core_->nested) core_->playing = false;
}

void Tween::Play() {
    if (core_ && !core_->nested) core_->playing = true;
}

void Tween::Kill(bool complete) {
    // Deactivate does not check for nesting itself, so without this test a handle could stop one
    // entry of a sequence.
    if (!core_ || core_->nested) return;
    if (complete)
        tween_detail::Complete(*core_);
    else
        tween_detail::Deactivate(*core_);
}

void Tween::Complete() {
    if (core_) tween_detail::Complete(*core_);
}

bool Tween::IsActive() const {
    return core_ && core_->active;
}

// Stays true while the delay runs, since waiting does not change playing.
bool Tween::IsPlaying() const {
    return core_ && core_->active && core_->playing;
}

float Tween::Elapsed() const {
    return core_ ? static_cast<float>(core_->pos) : 0.0f;
}

float Tween::Duration() const {
    return core_ ? core_->duration : 0.0f;
}
