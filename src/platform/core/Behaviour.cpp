/*
 * Connects a behaviour to its world: routines go to the world's scheduler, enabling goes through
 * its hooks, and the destructor leaves its registry. world() is reached through object_, so these
 * calls need an attached object.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

Behaviour::~Behaviour() {
    // Every way of destroying a listed component unlists it first; this is the
    // safety net that keeps the registry from pointing at freed memory.
    if (listedSlot_ >= 0 && object_) world().components_.Remove(*this, type_->listedKind);
}

World& Behaviour::world() const {
    return object_->world();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy() && !dying_;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation, while dying or on an inactive object only the flag changes; no hook runs.
    if (!created_ || dying_ || !object_->activeInHierarchy()) return;
    if (enabled && !enableHookRan_)
        world().EnableHook(*this);
    else if (!enabled && enableHookRan_)
        world().DisableHook(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return world().routines().Start(*this, std::move(routine));
}
void Behaviour::StopRoutine(const RoutineHandle& handle) {
    world().routines().Stop(handle);
}
void Behaviour::StopAllRoutines() {
    world().routines().StopAll(*this);
}

// The flag belongs to the type, so one call here switches the step off for every instance of the
// class.
void Behaviour::OnUpdate() {
    type_->hasUpdate = false;
    world().needsCompact_ = true;
}

void Behaviour::OnFixedUpdate() {
    type_->hasFixedUpdate = false;
    world().needsCompact_ = true;
}

void Behaviour::OnLateUpdate() {
    type_->hasLateUpdate = false;
    world().needsCompact_ = true;
}
