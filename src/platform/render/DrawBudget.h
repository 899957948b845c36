// Internal: how many of the frame's many small see-through things are drawn.
// A volley of a thousand arrows brings a thousand glows and trails and
// thousands of particles, each blended over what lies behind it; beyond these
// counts only the ones nearest the camera are drawn, which are the ones that
// show (the far ones are a pixel or two wide and lie in a crowd).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Transparent meshes (glows), trails and particle billboards drawn a frame.
inline constexpr size_t kTransparentMeshBudget = 160, kTrailBudget = 120, kBillboardBudget = 2000;

// Leaves the `budget` items of `items` nearest by `distance(item)` (all of
// them when they fit), in no particular order.
template <class T, class Distance>
void KeepNearest(std::vector<T>& items, size_t budget, Distance distance) {
    if (items.size() <= budget) return;
    std::nth_element(items.begin(), items.begin() + std::ptrdiff_t(budget), items.end(),
                     [&](const T& a, const T& b) { return distance(a) < distance(b); });
    items.resize(budget);
}
