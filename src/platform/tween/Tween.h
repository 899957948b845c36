// Tweens: values animated over scaled game time by the world's TweenSystem,
// which advances them once per frame after routines resume. A Tween is a
// cheap shared handle; it stays safe to use after its tween has ended.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/WorldSystem.h"

#include <functional>
#include <memory>
#include <vector>

class Object;
class SceneObject;
class World;

namespace tween_detail {
struct Core;
}

// Ease curves; each maps progress 0..1 to eased progress (0 at 0, 1 at 1).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
VOLLEY_ENUM(Ease, {{"Linear", 0},      {"InSine", 1},     {"OutSine", 2},     {"InOutSine", 3},
                   {"InQuad", 4},      {"OutQuad", 5},    {"InOutQuad", 6},   {"InCubic", 7},
                   {"OutCubic", 8},    {"InOutCubic", 9}, {"InQuart", 10},    {"OutQuart", 11},
                   {"InOutQuart", 12}, {"InQuint", 13},   {"OutQuint", 14},   {"InOutQuint", 15},
                   {"InExpo", 16},     {"OutExpo", 17},   {"InOutExpo", 18},  {"InCirc", 19},
                   {"OutCirc", 20},    {"InOutCirc", 21}, {"InBack", 22},     {"OutBack", 23},
                   {"InOutBack", 24},  {"InElastic", 25}, {"OutElastic", 26}, {"InOutElastic", 27},
                   {"InBounce", 28},   {"OutBounce", 29}, {"InOutBounce", 30}});

// Eased progress of `ease` at `t` (t is clamped to 0..1).
float EaseValue(Ease ease, float t);

// How a looping tween starts each new loop: from the start again, back the way
// it came (each leg counts as one loop), or from where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };
VOLLEY_ENUM(LoopType, {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});

// Rotation paths: the short way to the end rotation, the Euler angles
// interpolated as given (turns beyond 360 degrees), or angles added about the
// object's own axes.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd };
VOLLEY_ENUM(RotateMode, {{"Fast", 0}, {"FastBeyond360", 1}, {"LocalAxisAdd", 2}});

// Defaults for new tweens.
struct TweenSettings {
    static Ease defaultEase; // OutQuad
};

// Handle of one tween or sequence. Settings are chainable and meant to be made
// right after creation; every call on an empty or ended handle does nothing.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // `loops` plays in all, -1 without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the tween starts (and takes its start value).
    Tween& SetDelay(float seconds);
    // Called once when the tween ends by playing out or by Complete.
    Tween& OnComplete(std::function<void()> callback);
    // The object the tween belongs to: per-object controls find it through
    // this, and the tween ends quietly once the object is destroyed.
    Tween& SetTarget(const Object& target);
    // The end value counts from the start value.
    Tween& SetRelative(bool relative = true);

    void Pause();
    void Play();
    // Ends the tween; with `complete` it first jumps to the end and calls OnComplete.
    void Kill(bool complete = false);
    void Complete();

    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played since the delay ended, over all loops.
    float Elapsed() const;
    // Seconds of one loop.
    float Duration() const;

    // The shared state, for the module's own functions.
    explicit Tween(std::shared_ptr<tween_detail::Core> core) : core_(std::move(core)) {}
    const std::shared_ptr<tween_detail::Core>& core() const { return core_; }

protected:
    std::shared_ptr<tween_detail::Core> core_;
};

// A timeline of tweens, intervals and callbacks played as one tween. Tweens
// added to it belong to it from then on: they no longer run on their own and
// their own controls do nothing. Set them up before adding them. Callbacks fire
// when the timeline passes them going forward; Incremental loops act as Restart.
class Sequence : public Tween {
public:
    Sequence() = default;
    // A new empty sequence in the current world.
    static Sequence Create();

    // After everything added so far.
    Sequence& Append(const Tween& tween);
    // At the same time as the last appended or joined tween.
    Sequence& Join(const Tween& tween);
    // At `time` seconds into the sequence.
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    explicit Sequence(std::shared_ptr<tween_detail::Core> core) : Tween(std::move(core)) {}
};

// Advances every tween of its world in the Animate step.
class TweenSystem : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The world's tween system, added if it has none.
    static TweenSystem& Ensure(World& world);
    // The system of the current world (added if missing).
    static TweenSystem& Current();

    void Animate(World& world) override;

    // Per-target controls over the tweens whose target is `target`; return how many.
    int Kill(const Object& target, bool complete = false);
    int Pause(const Object& target);
    int Play(const Object& target);
    bool IsTweening(const Object& target) const;
    int ActiveCount() const;

    // Starts running `core`; used by the creation functions.
    void Add(std::shared_ptr<tween_detail::Core> core);

private:
    template <class F> int ForTarget(const Object& target, F&& f);

    bool updating_ = false;
    std::vector<std::shared_ptr<tween_detail::Core>> tweens_;
    std::vector<std::shared_ptr<tween_detail::Core>> added_;
};

// Creation functions; each starts a tween in the current world. Transform
// tweens target their scene object.
namespace Tweens {

Tween Move(SceneObject& object, Vector3 endWorld, float duration);
Tween MoveLocal(SceneObject& object, Vector3 endLocal, float duration);
// Hops to `endWorld`, rising `jumpPower` above the straight path at the middle
// of each of `numJumps` hops.
Tween Jump(SceneObject& object, Vector3 endWorld, float jumpPower, int numJumps, float duration);
// World rotation to Euler angles `euler` (degrees).
Tween Rotate(SceneObject& object, Vector3 euler, float duration,
             RotateMode mode = RotateMode::Fast);
Tween RotateLocal(SceneObject& object, Vector3 euler, float duration,
                  RotateMode mode = RotateMode::Fast);
// Turns by `byEuler` relative to wherever the object is; several of these at
// once add up. LocalAxisAdd turns about the object's own axes, else the world's.
Tween BlendableRotateBy(SceneObject& object, Vector3 byEuler, float duration,
                        RotateMode mode = RotateMode::FastBeyond360);
Tween Scale(SceneObject& object, Vector3 endLocalScale, float duration);
Tween Scale(SceneObject& object, float endLocalScale, float duration);

// Any value through a getter (read when the tween starts) and a setter.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
         float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
         float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
         float duration);
// The same with the target set.
template <class G, class S, class T>
Tween To(const Object& target, G getter, S setter, T end, float duration) {
    return To(std::move(getter), std::move(setter), end, duration).SetTarget(target);
}

// Per-target controls in the current world (see TweenSystem).
int Kill(const Object& target, bool complete = false);
int Pause(const Object& target);
int Play(const Object& target);
bool IsTweening(const Object& target);

} // namespace Tweens
