// Internal: the enabled render components of every world, in the order they
// were enabled, which is what the renderer walks each frame.
#pragma once

#include <algorithm>
#include <vector>

template <class T> std::vector<T*>& LiveComponents() {
    static std::vector<T*> live;
    return live;
}

template <class T> void AddLive(T* c) {
    auto& v = LiveComponents<T>();
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

template <class T> void RemoveLive(T* c) {
    auto& v = LiveComponents<T>();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
