// Events: handlers added with += and removed with -=, raised in the order they
// were added. A handler bound to a behaviour is skipped and dropped once that
// behaviour is destroyed.
#pragma once

#include "platform/core/Object.h"

#include <functional>
#include <utility>
#include <vector>

// The id of one subscription; `-=` takes it back.
struct EventSubscription {
    int id = 0;
};

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventSubscription Add(Handler handler, const Object* owner = nullptr) {
        handlers_.push_back({nextId_, std::move(handler), RefBase(owner), owner != nullptr});
        return {nextId_++};
    }
    EventSubscription operator+=(Handler handler) { return Add(std::move(handler)); }
    void Remove(EventSubscription s) {
        std::erase_if(handlers_, [&](const Entry& e) { return e.id == s.id; });
    }
    void operator-=(EventSubscription s) { Remove(s); }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }

    // Calls every handler present when raising starts, in subscription order.
    void Invoke(Args... args) {
        auto snapshot = handlers_;
        bool pruned = false;
        for (Entry& e : snapshot) {
            if (e.bound && !e.owner.alive()) {
                pruned = true;
                continue;
            }
            if (!Contains(e.id)) continue; // removed by an earlier handler
            e.handler(args...);
        }
        if (pruned)
            std::erase_if(handlers_, [](const Entry& e) { return e.bound && !e.owner.alive(); });
    }

private:
    struct Entry {
        int id;
        Handler handler;
        RefBase owner;
        bool bound;
    };
    bool Contains(int id) const {
        for (const Entry& e : handlers_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};
