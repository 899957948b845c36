/*
 * Turns elapsed time into tween progress and applies it. Advance uses up the delay, adds the frame
 * time and calls GoTo, which finds the loop with PhaseAt, then drives one value or sweeps a
 * sequence's entries, each coming back to GoTo through GoToChild. When GoTo returns false, Advance
 * and Complete end the tween without its completion callback. User callbacks can end a sequence in
 * the middle of a step, so active is tested again after them.
 */
#include "platform/tween/TweenCore.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tween_detail {

namespace {

constexpr double kEndTolerance = 1e-6;

// Where in its loops a tween is: the loop number and the progress 0..1 within
// it, already reversed on the backward legs of a yoyo.
struct Phase {
    int loop;
    float t;
};

bool Backward(const Core& c, int loop) {
    return c.loopType == LoopType::Yoyo && loop % 2 == 1;
}

// With a duration of 2 and 3 loops, 5 s gives loop 2 at 0.5. The end, 6 s, gives loop 2 at 1 and
// not a loop 3 at 0.
Phase PhaseAt(const Core& c, double pos, int loops) {
    Phase ph{0, 1.0f};
    if (c.duration <= 0) {
        ph.loop = loops > 0 ? loops - 1 : 0;
    } else if (loops > 0 && pos >= static_cast<double>(c.duration) * loops) {
        ph.loop = loops - 1;
    } else {
        double n = std::floor(pos / c.duration);
        ph.loop =
            static_cast<int>(std::min(n, static_cast<double>(std::numeric_limits<int>::max())));
        ph.t = static_cast<float>((pos - n * c.duration) / c.duration);
    }
    if (Backward(c, ph.loop)) ph.t = 1.0f - ph.t;
    return ph;
}

// Progress an accumulating driver has made over one full run of `c`.
int RunAmount(const Core& c) {
    // Yoyo legs cancel in pairs: 3 loops leave a net run of 1, and 2 leave 0.
    int loops = c.LoopsAsChild();
    return c.loopType == LoopType::Yoyo ? loops % 2 : loops;
}

// Full runs of a sequence's entries before loop `loop` of the sequence.
int ChildOuter(const Core& seq, int loop, int outer) {
    if (seq.loopType == LoopType::Yoyo) return outer * (seq.LoopsAsChild() % 2);
    return outer * seq.LoopsAsChild() + loop;
}

// An entry not yet started is left alone before its time, so it reads its start value only when
// the timeline reaches it. One already started is held at 0, which puts its start value back.
bool GoToChild(Core& child, double rel, int outer, bool forward) {
    rel -= child.delay;
    if (rel < 0) {
        if (!child.started) return true;
        rel = 0;
    }
    double span = static_cast<double>(child.duration) * child.LoopsAsChild();
    rel = std::min(rel, span);
    if (child.started && rel == child.childLast && outer == child.childOuter) return true;
    // Worked out before childLast changes, so completion is called on crossing the end and not on
    // staying there.
    bool reachesEnd = forward && rel >= span && child.childLast < span;
    if (!GoTo(child, rel, outer, child.LoopsAsChild())) return false;
    child.childLast = rel;
    child.childOuter = outer;
    if (reachesEnd && child.onComplete) {
        // Copied, not moved, since a later loop of the sequence calls it again.
        auto callback = child.onComplete;
        callback();
    }
    return true;
}

// Moves a sequence's entries from sequence time `from` to `to`: forward in
// order, firing the callbacks passed; backward in reverse order, firing none.
bool Sweep(Core& seq, double from, double to, int outer) {
    if (to >= from) {
        for (size_t i = 0; i < seq.items.size() && seq.active; ++i) {
            SequenceItem& it = seq.items[i];
            if (it.tween) {
                if (!GoToChild(*it.tween, to - it.start, outer, true)) return false;
            } else if (it.callback && from < it.start && it.start <= to) {
                auto callback = it.callback;
                callback();
            }
        }
    } else {
        // Reversed so that, of entries driving the same value, the earliest writes its start value
        // last.
        for (size_t i = seq.items.size(); i-- > 0 && seq.active;) {
            SequenceItem& it = seq.items[i];
            if (it.tween && !GoToChild(*it.tween, to - it.start, outer, false)) return false;
        }
    }
    seq.seqLast = to;
    return true;
}

bool GoToSequence(Core& seq, double pos, int outer, int loops) {
    Phase ph = PhaseAt(seq, pos, loops);
    double d = seq.duration;
    double time = static_cast<double>(EaseValue(seq.ease, ph.t)) * d;
    seq.started = true;
    if (ph.loop < seq.seqLoop) {
        // Rewound by an enclosing sequence.
        if (!Sweep(seq, seq.seqLast, 0.0, ChildOuter(seq, ph.loop, outer))) return false;
        seq.seqLoop = ph.loop;
        seq.seqLast = -1;
    }
    // Each loop passed is played out, so a long step still fires its callbacks: a linear 1 s
    // Restart sequence going from 0.5 to 2.25 finishes loops 0 and 1, then moves to 0.25.
    while (seq.seqLoop < ph.loop && seq.active) {
        bool back = Backward(seq, seq.seqLoop);
        if (!Sweep(seq, seq.seqLast, back ? 0.0 : d, ChildOuter(seq, seq.seqLoop, outer)))
            return false;
        // Raised before the rewind: an accumulating entry goes from run 0 at progress 1 to run 1
        // at progress 0, the same total, and so does not turn back.
        ++seq.seqLoop;
        if (seq.loopType != LoopType::Yoyo) {
            // Back to the start: entries rewind without callbacks; the run count
            // keeps accumulating entries where they are.
            if (!Sweep(seq, d, 0.0, ChildOuter(seq, seq.seqLoop, outer))) return false;
            seq.seqLast = -1;
        } else if (back) {
            seq.seqLast = -1;
        }
    }
    if (!seq.active) return true;
    return Sweep(seq, seq.seqLast, time, ChildOuter(seq, ph.loop, outer));
}

void FireComplete(Core& c) {
    auto callback = std::move(c.onComplete);
    c.onComplete = nullptr;
    if (callback) callback();
}

} // namespace

double Core::FullDuration() const {
    // Tested before the loop count, so an endless tween of zero length still ends.
    if (duration <= 0) return 0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * loops;
}

bool GoTo(Core& c, double pos, int outer, int loops) {
    if (c.TargetDead()) return false;
    if (c.isSequence) return GoToSequence(c, pos, outer, loops);
    if (!c.driver) return true;
    Phase ph = PhaseAt(c, pos, loops);
    float p = EaseValue(c.ease, ph.t);
    if (c.loopType == LoopType::Incremental ||
        (c.loopType == LoopType::Restart && c.driver->Accumulates()))
        p += static_cast<float>(ph.loop);
    if (c.driver->Accumulates()) p += static_cast<float>(outer) * RunAmount(c);
    if (!c.started) {
        if (!c.driver->Begin(c.relative)) return false;
        c.started = true;
    }
    return c.driver->Apply(p);
}

void Advance(Core& c, double dt) {
    if (!c.active || !c.playing || c.nested) return;
    if (c.waited < c.delay) {
        c.waited += static_cast<float>(dt);
        if (c.waited < c.delay) return;
        // Time beyond the delay is played in the same frame: with a delay of 0.5, 0.4 waited and a
        // step of 0.2, 0.1 is left.
        dt = c.waited - c.delay;
        c.waited = c.delay;
    }
    double full = c.FullDuration();
    // Frame times summed in floating point may fall a hair short of the end.
    double pos = c.pos + dt;
    if (pos >= full - kEndTolerance) pos = full;
    if (!GoTo(c, pos, 0, c.loops)) {
        Deactivate(c);
        return;
    }
    c.pos = pos;
    if (pos >= full && c.active) {
        // Ended first, so a callback that calls Complete on this tween finds it inactive.
        Deactivate(c);
        FireComplete(c);
    }
}

void Complete(Core& c) {
    if (!c.active || c.nested) return;
    // Endless tweens end at the far end of the loop they are in.
    int loops = c.loops;
    double end = c.FullDuration();
    if (loops < 0 && c.duration > 0) {
        int loop = static_cast<int>(std::floor(c.pos / c.duration));
        // At 5 s an endless 2 s Restart tween is in loop 2 and ends at 6. A yoyo at 3 s is on
        // backward loop 1, so one more leg is added and it also ends at 6, at progress 1.
        loops = loop + (Backward(c, loop) ? 2 : 1);
        end = static_cast<double>(c.duration) * loops;
    }
    c.waited = c.delay;
    bool alive = GoTo(c, end, 0, loops);
    c.pos = end;
    if (!c.active) return;
    Deactivate(c);
    if (alive) FireComplete(c);
}

// Reaches down through nested sequences, so handles to their entries turn inactive too; no
// completion callback is called.
void Deactivate(Core& c) {
    c.active = false;
    for (SequenceItem& it : c.items)
        if (it.tween) Deactivate(*it.tween);
}

std::shared_ptr<Core> MakeTween(std::unique_ptr<Driver> driver, float duration) {
    auto c = std::make_shared<Core>();
    c->driver = std::move(driver);
    c->duration = std::max(0.0f, duration);
    c->ease = TweenSettings::defaultEase;
    return c;
}

Tween Start(std::shared_ptr<Core> core) {
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Error("a tween was started with no world running; it does nothing");
        return Tween();
    }
    core->seenAt = world->clock().time;
    TweenSystem::Ensure(*world).Add(core);
    return Tween(std::move(core));
}

} // namespace tween_detail
