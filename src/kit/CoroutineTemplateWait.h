// The waiting routines of the kit's routine library: act after a time or the
// next frame, or repeat an action. Operations ending in `Coroutine` run the
// routine on `owner` and return its handle; the others return it unstarted.
#pragma once

#include "kit/CoroutineChainItem.h"
#include "kit/CoroutineItem.h"
#include "platform/core/Vector2.h"

#include <functional>
#include <memory>

namespace CoroutineTemplate {

using Action = std::function<void()>;
using IndexAction = std::function<void(int)>;

// Waits `time` seconds, then calls `action`.
Routine WaitAndDo(float time, Action action);
std::shared_ptr<CoroutineItem> WaitAndDoCoroutine(Behaviour& owner, float time, Action action);
// Chain form: starts at once only when `chianHead`.
std::shared_ptr<CoroutineChainItem> WaitAndDoCoroutine(Behaviour& owner, float time, Action action,
                                                       bool chianHead);

// Waits one frame, then calls `action`.
Routine DoAfterNextFrame(Action action);
std::shared_ptr<CoroutineItem> DoAfterNextFrameCoroutine(Behaviour& owner, Action action);
std::shared_ptr<CoroutineChainItem> DoAfterNextFrameCoroutine(Behaviour& owner, Action action,
                                                              bool chianHead);

// Counted, fixed interval: waits `interval`, then action(i), `repetitions`
// times; then onEnd (may be empty).
Routine Repeat(int repetitions, float interval, IndexAction action, Action onEnd = {});
// Counted, random interval in [interval.x, interval.y]: action(i) first, then the
// wait; onEnd after the last wait.
Routine Repeat(int repetitions, Vector2 interval, IndexAction action, Action onEnd = {});
// Endless: action(i), then wait a fixed or a random interval.
Routine Repeat(float interval, IndexAction action);
Routine Repeat(Vector2 interval, IndexAction action);

std::shared_ptr<CoroutineItem> RepeatCoroutine(Behaviour& owner, int repetitions, float interval,
                                               IndexAction action, Action onEnd = {});
std::shared_ptr<CoroutineItem> RepeatCoroutine(Behaviour& owner, int repetitions, Vector2 interval,
                                               IndexAction action, Action onEnd = {});
std::shared_ptr<CoroutineItem> RepeatCoroutine(Behaviour& owner, float interval,
                                               IndexAction action);
std::shared_ptr<CoroutineItem> RepeatCoroutine(Behaviour& owner, Vector2 interval,
                                               IndexAction action);

// Chain forms: start at once only when `chainHead`.
std::shared_ptr<CoroutineChainItem> RepeatCoroutine(Behaviour& owner, bool chainHead,
                                                    int repetitions, float interval,
                                                    IndexAction action, Action onEnd = {});
std::shared_ptr<CoroutineChainItem> RepeatCoroutine(Behaviour& owner, bool chainHead,
                                                    int repetitions, Vector2 interval,
                                                    IndexAction action, Action onEnd = {});
std::shared_ptr<CoroutineChainItem> RepeatCoroutine(Behaviour& owner, bool chainHead,
                                                    float interval, IndexAction action);
std::shared_ptr<CoroutineChainItem> RepeatCoroutine(Behaviour& owner, bool chainHead,
                                                    Vector2 interval, IndexAction action);

// The handle kinds every `...Coroutine` operation returns.
std::shared_ptr<CoroutineItem> Run(Behaviour& owner, Routine routine);
std::shared_ptr<CoroutineChainItem> Chain(Behaviour& owner, bool head, Routine routine);

} // namespace CoroutineTemplate
