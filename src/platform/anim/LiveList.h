// The enabled instances of one behaviour class, in the order they were enabled,
// for the engine system that steps them. Items may be added or removed while
// the list is being walked; removed slots are skipped and compacted afterwards.
#pragma once

#include <cstddef>
#include <vector>

// T keeps its place in an `int liveSlot_` member (-1 when not listed) and
// befriends LiveList<T>.
template <class T> class LiveList {
public:
    void Add(T* item) {
        if (item->liveSlot_ >= 0) return;
        item->liveSlot_ = static_cast<int>(items_.size());
        items_.push_back(item);
    }
    void Remove(T* item) {
        if (item->liveSlot_ < 0) return;
        items_[static_cast<size_t>(item->liveSlot_)] = nullptr;
        item->liveSlot_ = -1;
        holes_ = true;
    }
    // Calls f on every item listed when the walk began and still listed.
    template <class F> void ForEach(F&& f) {
        ++walking_;
        size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* item = items_[i]) f(*item);
        --walking_;
        if (walking_ == 0 && holes_) Compact();
    }

private:
    void Compact() {
        size_t out = 0;
        for (T* item : items_)
            if (item) {
                item->liveSlot_ = static_cast<int>(out);
                items_[out++] = item;
            }
        items_.resize(out);
        holes_ = false;
    }
    std::vector<T*> items_;
    int walking_ = 0;
    bool holes_ = false;
};
