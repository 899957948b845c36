/*
 * Builds tweens from a getter, a setter and an end value. The public overloads fix the value type
 * and forward to one template, which wraps the callbacks in a driver, gives that to a new core and
 * starts it. The start value is read in Begin, so changes made before the tween first plays still
 * count.
 */
#include "platform/tween/TweenCore.h"

using tween_detail::Driver;

namespace {

// Any value read through a getter when the tween starts and written through a setter.
template <class T> class ValueDriver : public Driver {
public:
    ValueDriver(std::function<T()> get, std::function<void(T)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}

    bool Begin(bool relative) override {
        start_ = get_ ? get_() : T{};
        // A relative end is a distance: from 3 with end 10 the tween finishes at 13; otherwise the
        // change is 7 and it finishes at 10.
        change_ = relative ? end_ : end_ - start_;
        return true;
    }
    bool Apply(float p) override {
        // An overshooting p passes the end: start 3, change 7 and p 1.1 give 10.7.
        if (set_) set_(start_ + change_ * p);
        return true;
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T end_, start_{}, change_{};
};

template <class T>
Tween StartValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    return tween_detail::Start(tween_detail::MakeTween(
        std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end), duration));
}

} // namespace

namespace Tweens {

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration) {
    return StartValue(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
         float duration) {
    return StartValue(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
         float duration) {
    return StartValue(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
         float duration) {
    return StartValue(std::move(getter), std::move(setter), end, duration);
}

} // namespace Tweens
