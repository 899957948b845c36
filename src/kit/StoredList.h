// A persisted list of small whole numbers, one per position (the stars of each
// level): a leaf of the save tree stored as {"value": [3, 2, 0]}. Elements are
// kept within [least, most], the list within `maxLength`; a position beyond
// the list reads as `least`.
#pragma once

#include "kit/StoredValue.h"

#include <cstddef>
#include <vector>

class StoredList {
public:
    StoredList(int least, int most, size_t maxLength)
        : least_(least), most_(most), maxLength_(maxLength) {}
    StoredList(const StoredList&) = delete;
    StoredList& operator=(const StoredList&) = delete;

    // The element at `index`; `least` beyond the list.
    int Get(size_t index) const { return index < values_.size() ? values_[index] : least_; }
    // Stores `v` (brought within range) at `index`, growing the list with
    // `least`; an index at or beyond `maxLength` or an equal value is ignored.
    void Set(size_t index, int v);
    const std::vector<int>& values() const { return values_; }
    int least() const { return least_; }
    int most() const { return most_; }
    size_t maxLength() const { return maxLength_; }

    // Raised after every change, with the index changed.
    Event<size_t> OnValueChanged;

private:
    friend struct SaveLoadData; // reads the stored document into a fresh tree
    std::vector<int> values_;
    int least_, most_;
    size_t maxLength_;
};
