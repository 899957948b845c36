// Generic helpers over std::vector, drawing from the game's seeded random source.
#pragma once

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <sstream>
#include <utility>
#include <vector>

namespace Extensions {

// A uniformly drawn index of `list`, or -1 when it is empty.
template <class T> int GetRandomIndex(const std::vector<T>& list) {
    if (list.empty()) return -1;
    return Random::Range(0, static_cast<int>(list.size()));
}

// A uniformly drawn index other than `exclusion` (any index when it is not one);
// -1 when no index is left.
template <class T> int GetRandomIndexWithout(const std::vector<T>& list, int exclusion = -1) {
    int n = static_cast<int>(list.size());
    if (exclusion < 0 || exclusion >= n) return GetRandomIndex(list);
    if (n == 1) return -1;
    int r = Random::Range(0, n - 1);
    return r >= exclusion ? r + 1 : r;
}

// A uniformly drawn element, or a default-made value when the list is empty.
template <class T> T GetRandom(const std::vector<T>& list) {
    int i = GetRandomIndex(list);
    return i < 0 ? T{} : list[static_cast<size_t>(i)];
}

// Sets every element to `value`.
template <class T> void Populate(std::vector<T>& array, const T& value) {
    for (T& element : array)
        element = value;
}

// Puts the elements in a uniformly random order.
template <class T> void Shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i > 0; --i)
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(Random::Range(0, i + 1))]);
}

// Writes the elements to the log as one information line, "[a, b, c]".
template <class T> void Print(const std::vector<T>& list) {
    std::ostringstream line;
    line << '[';
    for (size_t i = 0; i < list.size(); ++i)
        line << (i ? ", " : "") << list[i];
    line << ']';
    Log::Info(line.str());
}

} // namespace Extensions
