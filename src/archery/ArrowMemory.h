// The arrows a gate has handled, in the order it met them, with a quick test
// by instance id: a volley of a thousand arrows asks for each of them, which
// a walk of the list would make quadratic.
#pragma once

#include "platform/core/SceneObject.h"

#include <unordered_set>
#include <vector>

class ArrowMemory {
public:
    bool Has(const SceneObject& arrow) const { return ids_.contains(arrow.GetInstanceID()); }
    void Remember(const SceneObject& arrow) {
        arrows_.emplace_back(arrow);
        ids_.insert(arrow.GetInstanceID());
    }
    void Forget() {
        arrows_.clear();
        ids_.clear();
    }
    size_t size() const { return arrows_.size(); }
    bool empty() const { return arrows_.empty(); }
    const Ref<SceneObject>& operator[](size_t i) const { return arrows_[i]; }

private:
    std::vector<Ref<SceneObject>> arrows_;
    std::unordered_set<int> ids_;
};
