#include "platform/tween/TweenCore.h"

#include "platform/core/World.h"

#include <algorithm>

using tween_detail::Core;

TweenSystem::TweenSystem() = default;

TweenSystem::~TweenSystem() {
    // Handles may outlive the world; their tweens must not touch it any more.
    for (auto& c : tweens_)
        tween_detail::Deactivate(*c);
    for (auto& c : added_)
        tween_detail::Deactivate(*c);
}

TweenSystem& TweenSystem::Ensure(World& world) {
    if (auto* s = world.GetSystem<TweenSystem>()) return *s;
    return world.AddSystem(std::make_unique<TweenSystem>());
}

TweenSystem& TweenSystem::Current() {
    return Ensure(World::Current());
}

void TweenSystem::Add(std::shared_ptr<Core> core) {
    (updating_ ? added_ : tweens_).push_back(std::move(core));
}

void TweenSystem::Animate(World& world) {
    updating_ = true;
    double now = world.clock().time;
    // Each tween advances by the game time since it was last advanced (or made),
    // so one made during this frame's updates does not move until the next.
    // Tweens made during this loop wait in added_ until the next frame.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Core& c = *tweens_[i];
        double step = std::max(0.0, now - c.seenAt);
        c.seenAt = now;
        tween_detail::Advance(c, step);
    }
    std::erase_if(tweens_, [](const auto& c) { return !c->active || c->nested; });
    for (auto& c : added_)
        if (c->active && !c->nested) tweens_.push_back(std::move(c));
    added_.clear();
    updating_ = false;
}

template <class F> int TweenSystem::ForTarget(const Object& target, F&& f) {
    // Callbacks fired from `f` may add tweens; those are not visited.
    int n = 0;
    for (auto* list : {&tweens_, &added_}) {
        size_t size = list->size();
        for (size_t i = 0; i < size; ++i) {
            const Core& c = *(*list)[i];
            if (!c.active || c.nested || !c.hasTarget || c.target.object() != &target) continue;
            std::shared_ptr<Core> keep = (*list)[i];
            f(*keep);
            ++n;
        }
    }
    return n;
}

int TweenSystem::Kill(const Object& target, bool complete) {
    return ForTarget(target, [complete](Core& c) {
        if (complete)
            tween_detail::Complete(c);
        else
            tween_detail::Deactivate(c);
    });
}

int TweenSystem::Pause(const Object& target) {
    return ForTarget(target, [](Core& c) { c.playing = false; });
}

int TweenSystem::Play(const Object& target) {
    return ForTarget(target, [](Core& c) { c.playing = true; });
}

bool TweenSystem::IsTweening(const Object& target) const {
    for (auto* list : {&tweens_, &added_})
        for (auto& c : *list)
            if (c->active && !c->nested && c->hasTarget && c->target.object() == &target)
                return true;
    return false;
}

int TweenSystem::ActiveCount() const {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& c : *list)
            if (c->active && !c->nested) ++n;
    return n;
}

namespace {

TweenSystem* CurrentSystem() {
    World* w = World::CurrentOrNull();
    return w ? w->GetSystem<TweenSystem>() : nullptr;
}

} // namespace

namespace Tweens {

int Kill(const Object& target, bool complete) {
    auto* s = CurrentSystem();
    return s ? s->Kill(target, complete) : 0;
}

int Pause(const Object& target) {
    auto* s = CurrentSystem();
    return s ? s->Pause(target) : 0;
}

int Play(const Object& target) {
    auto* s = CurrentSystem();
    return s ? s->Play(target) : 0;
}

bool IsTweening(const Object& target) {
    auto* s = CurrentSystem();
    return s && s->IsTweening(target);
}

} // namespace Tweens
