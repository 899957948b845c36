// Engine services that take part in the frame (input, physics, tweens,
// animators, cameras, rendering). Each hook runs at its place in World::Frame,
// in the order the systems were added.
#pragma once

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void Input(World&) {}       // 1: before everything else
    virtual void FixedStep(World&) {}   // 2: after each fixed step of the behaviours
    virtual void Animate(World&) {}     // 5: after routines resume
    virtual void Late(World&) {}        // 6: after the late steps
    virtual void EndOfFrame(World&) {}  // 7: after deferred destroys and scene loads
    virtual void Render(World&) {}      // 8: rendering
    virtual void AfterRender(World&) {} // 9: the frame is over (input clears its one-frame state)
};
