// A persisted value: a leaf of the save tree that asks the save system to
// store the tree whenever it changes, then announces the change.
//
//   SLS::Data()->Game.Coins.SetValue(SLS::Data()->Game.Coins.Value() + 5);
//   SLS::Data()->Game.Coins.OnValueChanged += [](int coins) { ... };
#pragma once

#include "platform/core/Event.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace stored_value_detail {
// Asks the registered save system for a throttled save (defined with it).
void RequestSave();
} // namespace stored_value_detail

template <class T> class StoredValue {
public:
    StoredValue() = default;
    explicit StoredValue(T initial) : value_(initial) {}
    // A value kept within [least, most]: a new value beyond them, set or read
    // from a stored document, becomes the nearest one within.
    StoredValue(T initial, T least, T most) : value_(initial), least_(least), most_(most) {}
    // A copy would carry the handlers but not the saves: values stay in their tree.
    StoredValue(const StoredValue&) = delete;
    StoredValue& operator=(const StoredValue&) = delete;

    T Value() const { return value_; }
    T least() const { return least_; }
    T most() const { return most_; }
    // An equal value is ignored; a new one (brought within range) is stored, a
    // save is requested and OnValueChanged is raised with it.
    void SetValue(T v) {
        v = std::clamp(v, least_, most_);
        if (value_ == v) return;
        value_ = v;
        stored_value_detail::RequestSave();
        OnValueChanged.Invoke(v);
    }

    // Adds `delta` (whole numbers): the sum beyond the range, or beyond what
    // T holds, becomes the nearest value within instead of overflowing.
    void Add(T delta) requires std::is_integral_v<T> {
        T sum{};
        if (__builtin_add_overflow(value_, delta, &sum)) sum = delta > 0 ? most_ : least_;
        SetValue(sum);
    }

    // Raised after every change, with the new value.
    Event<T> OnValueChanged;

private:
    friend struct SaveLoadData; // reads the stored document into a fresh tree
    T value_{};
    T least_ = std::numeric_limits<T>::lowest();
    T most_ = std::numeric_limits<T>::max();
};
