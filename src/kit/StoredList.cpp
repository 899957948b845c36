/*
 * A write that changes nothing stops early, so storing the least value past the end neither grows
 * the list nor requests a save.
 */
#include "kit/StoredList.h"

#include <algorithm>

void StoredList::Set(size_t index, int v) {
    if (index >= maxLength_) return;
    v = std::clamp(v, least_, most_);
    if (Get(index) == v) return;
    if (index >= values_.size()) values_.resize(index + 1, least_);
    values_[index] = v;
    stored_value_detail::RequestSave();
    OnValueChanged.Invoke(index);
}
