// Inside the tween module: the shared state behind a Tween handle and the
// timeline arithmetic that plays it.
#pragma once

#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace tween_detail {

// What a tween animates. Begin reads the start value when the tween first
// plays; Apply sets the value at progress p (0 start, 1 end, beyond for
// overshooting eases and incremental loops). Both return false once the
// animated object is gone.
class Driver {
public:
    virtual ~Driver() = default;
    virtual bool Begin(bool relative) = 0;
    virtual bool Apply(float p) = 0;
    // True for drivers that add to the value rather than set it: a restarted
    // loop then goes on from where the last one ended.
    virtual bool Accumulates() const { return false; }
};

struct Core;

// One entry of a sequence: a tween, or a callback when `tween` is empty.
struct SequenceItem {
    double start = 0;
    std::shared_ptr<Core> tween;
    std::function<void()> callback;
};

struct Core {
    // Settings.
    float duration = 0;
    float delay = 0;
    int loops = 1; // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool relative = false;
    RefBase target;
    bool hasTarget = false;
    std::function<void()> onComplete;

    // Playback.
    double pos = 0;     // seconds played past the delay
    float waited = 0;   // seconds of the delay gone
    double seenAt = 0;  // game time the system last advanced it to
    bool active = true; // false once killed or completed
    bool playing = true;
    bool nested = false;  // owned by a sequence
    bool started = false; // start value taken

    std::unique_ptr<Driver> driver; // tweens; empty for sequences

    // Sequences.
    bool isSequence = false;
    std::vector<SequenceItem> items;
    double lastStart = 0; // where Join places the next tween
    int seqLoop = 0;      // loop of the last applied time
    double seqLast = -1;  // sequence time last applied; -1 before the start

    // As an entry of a sequence: the last applied position and parent run count.
    double childLast = -1;
    int childOuter = 0;

    bool TargetDead() const { return hasTarget && !target.alive(); }
    int LoopsAsChild() const { return loops < 0 ? 1 : loops; }
    // Seconds from the end of the delay to the end; infinite when endless.
    double FullDuration() const;
    // Seconds an entry of a sequence lasts, delay included.
    double ChildSpan() const { return delay + static_cast<double>(duration) * LoopsAsChild(); }
};

// Shows `core` at `pos` seconds past its delay, playing `loops` loops (-1
// endless); `outer` counts the full runs an enclosing sequence has played
// already. False when an animated object is gone.
bool GoTo(Core& core, double pos, int outer, int loops);
// Advances a running top-level tween by `dt` seconds; ends it when done.
void Advance(Core& core, double dt);
// Jumps to the end and fires OnComplete.
void Complete(Core& core);
// Ends the tween and everything it owns, without callbacks.
void Deactivate(Core& core);
// Starts `core` in the current world's system; an empty handle when there is no world.
Tween Start(std::shared_ptr<Core> core);
// A new tween core playing `driver` for `duration` seconds.
std::shared_ptr<Core> MakeTween(std::unique_ptr<Driver> driver, float duration);

} // namespace tween_detail
