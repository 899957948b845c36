/*
 * Builds the kit's timed actions in two layers. The routines WaitAndDo, DoAfterNextFrame and
 * Repeat hold the timing as coroutines, and the functions ending in Coroutine pass such a routine
 * to Run for a plain handle or to Chain for a chain handle. Each routine first checks its action
 * with Given, so a missing action is logged when the routine runs, not at the call that created
 * it. Actions are taken by value and moved down into the coroutine frame, which keeps them alive
 * across the waits.
 */
#include "kit/CoroutineTemplateWait.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <string>

namespace CoroutineTemplate {

namespace {

// The waiting routines need their action; without one they log and end.
template <class F> bool Given(const F& action, const char* routine) {
    if (!action) Log::Error(std::string(routine) + " was given no action");
    return static_cast<bool>(action);
}

} // namespace

std::shared_ptr<CoroutineItem> Run(Behaviour& owner, Routine routine) {
    return std::make_shared<CoroutineItem>(owner, std::move(routine));
}

std::shared_ptr<CoroutineChainItem> Chain(Behaviour& owner, bool head, Routine routine) {
    // The flag comes second here but last in the constructor.
    return std::make_shared<CoroutineChainItem>(owner, std::move(routine), head);
}

// The frame owns the function object, not what it refers to: whatever the action captures by
// reference must still exist when the wait ends.
Routine WaitAndDo(float time, Action action) {
    if (!Given(action, "WaitAndDo")) co_return;
    co_await Wait(time);
    action();
}

std::shared_ptr<CoroutineItem> WaitAndDoCoroutine(Behaviour& owner, float time, Action action) {
    return Run(owner, WaitAndDo(time, std::move(action)));
}

std::shared_ptr<CoroutineChainItem> WaitAndDoCoroutine(Behaviour& owner, float time, Action action,
                                                       bool chianHead) {
    return Chain(owner, chianHead, WaitAndDo(time, std::move(action)));
}

Routine DoAfterNextFrame(Action action) {
    if (!Given(action, "DoAfterNextFrame")) co_return;
    co_await NextFrame();
    action();
}

std::shared_ptr<CoroutineItem> DoAfterNextFrameCoroutine(Behaviour& owner, Action action) {
    return Run(owner, DoAfterNextFrame(std::move(action)));
}

std::shared_ptr<CoroutineChainItem> DoAfterNextFrameCoroutine(Behaviour& owner, Action action,
                                                              bool chianHead) {
    return Chain(owner, chianHead, DoAfterNextFrame(std::move(action)));
}

// With 3 repetitions and an interval of 2, the action runs after about 2, 4 and 6 seconds with 0,
// 1 and 2, and onEnd follows the last call without another wait. A count of zero or less skips the
// loop and calls onEnd at once. A missing action ends the routine before onEnd.
Routine Repeat(int repetitions, float interval, IndexAction action, Action onEnd) {
    if (!Given(action, "Repeat")) co_return;
    for (int i = 0; i < repetitions; ++i) {
        co_await Wait(interval);
        action(i);
    }
    if (onEnd) onEnd();
}

Routine Repeat(int repetitions, Vector2 interval, IndexAction action, Action onEnd) {
    if (!Given(action, "Repeat")) co_return;
    for (int i = 0; i < repetitions; ++i) {
        action(i);
        // Drawn anew on each pass, so the gaps within one run can differ.
        co_await Wait(Random::Range(interval.x, interval.y));
    }
    if (onEnd) onEnd();
}

// A call with just a number and an action lands here even when the number is an int: Repeat(3,
// action) repeats without end every 3 seconds, not three times.
Routine Repeat(float interval, IndexAction action) {
    if (!Given(action, "Repeat")) co_return;
    for (int i = 0;; ++i) {
        action(i);
        // The loop has no exit of its own; this wait is what hands control back between calls.
        co_await Wait(interval);
    }
}

Routine Repeat(Vector2 interval, IndexAction action) {
    if (!Given(action, "Repeat")) co_return;
    for (int i = 0;; ++i) {
        action(i);
        co_await Wait(Random::Range(interval.x, interval.y));
    }
}

std::shared_ptr<CoroutineItem> RepeatCoroutine(Behaviour& owner, int repetitions, float interval,
                                               IndexAction action, Action onEnd) {
    return Run(owner, Repeat(repetitions, interval, std::move(action), std::move(onEnd)));
}

std::shared_ptr<CoroutineItem> RepeatCoroutine(Behaviour& owner, int repetitions, Vector2 interval,
                                               IndexAction action, Action onEnd) {
    return Run(owner, Repeat(repetitions, interval, std::move(action), std::move(onEnd)));
}

std::shared_ptr<CoroutineItem> RepeatCoroutine(Behaviour& owner, float interval,
                                               IndexAction action) {
    return Run(owner, Repeat(interval, std::move(action)));
}

std::shared_ptr<CoroutineItem> RepeatCoroutine(Behaviour& owner, Vector2 interval,
                                               IndexAction action) {
    return Run(owner, Repeat(interval, std::move(action)));
}

std::shared_ptr<CoroutineChainItem> RepeatCoroutine(Behaviour& owner, bool chainHead,
                                                    int repetitions, float interval,
                                                    IndexAction action, Action onEnd) {
    return Chain(owner, chainHead,
                 Repeat(repetitions, interval, std::move(action), std::move(onEnd)));
}

std::shared_ptr<CoroutineChainItem> RepeatCoroutine(Behaviour& owner, bool chainHead,
                                                    int repetitions, Vector2 interval,
                                                    IndexAction action, Action onEnd) {
    return Chain(owner, chainHead,
                 Repeat(repetitions, interval, std::move(action), std::move(onEnd)));
}

// The bool type alone selects this form. Passing 1 instead of true, followed by a float and an
// action, picks the counted plain overload with one repetition.
std::shared_ptr<CoroutineChainItem> RepeatCoroutine(Behaviour& owner, bool chainHead,
                                                    float interval, IndexAction action) {
    return Chain(owner, chainHead, Repeat(interval, std::move(action)));
}

std::shared_ptr<CoroutineChainItem> RepeatCoroutine(Behaviour& owner, bool chainHead,
                                                    Vector2 interval, IndexAction action) {
    return Chain(owner, chainHead, Repeat(interval, std::move(action)));
}

} // namespace CoroutineTemplate
