/*
 * Builds sequences by placing tweens and callbacks on a core's timeline, sorted by start time.
 * Adopt marks a taken tween as nested, which stops Advance from running it by itself; the sequence
 * moves it from then on. Appending places things at the current duration, Join at lastStart. Calls
 * on an empty handle do nothing.
 */
#include "platform/tween/TweenCore.h"

#include "platform/core/Log.h"

#include <algorithm>

using tween_detail::Core;
using tween_detail::SequenceItem;

namespace {

// Keeps entries in time order; entries at the same time keep the order they were added in.
void Place(Core& seq, SequenceItem item) {
    auto at = std::upper_bound(seq.items.begin(), seq.items.end(), item.start,
                               [](double t, const SequenceItem& it) { return t < it.start; });
    // A callback has no length, so it stretches the duration only when it lies past the end.
    double end = item.start + (item.tween ? item.tween->ChildSpan() : 0.0);
    seq.items.insert(at, std::move(item));
    seq.duration = std::max(seq.duration, static_cast<float>(end));
}

// Takes `tween` into `seq` at `start`; false (with an error) when it cannot be taken.
bool Adopt(Core& seq, const Tween& tween, double start) {
    const auto& c = tween.core();
    if (!c || !c->active || c->nested || c.get() == &seq) {
        Log::Error("a sequence can only take a running tween that is in no other sequence");
        return false;
    }
    c->nested = true;
    c->pos = 0;
    c->waited = 0;
    // Insert sets this too, so a Join after it starts beside the inserted tween.
    seq.lastStart = start;
    Place(seq, {start, c, {}});
    return true;
}

} // namespace

Sequence Sequence::Create() {
    auto core = std::make_shared<Core>();
    core->isSequence = true;
    core->ease = Ease::Linear;
    // With no world running this is an empty handle, and the sequence then has no core.
    Tween started = tween_detail::Start(core);
    return Sequence(started.core());
}

Sequence& Sequence::Append(const Tween& tween) {
    if (core_) Adopt(*core_, tween, core_->duration);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (core_) Adopt(*core_, tween, core_->lastStart);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (core_) Adopt(*core_, tween, std::max(0.0f, time));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // No entry is made; only the end moves. After a 1 s tween, 0.5 s here makes the next Append
    // start at 1.5.
    if (core_) core_->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (core_) Place(*core_, {core_->duration, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (core_) Place(*core_, {std::max(0.0f, time), nullptr, std::move(callback)});
    return *this;
}
