// Finding things in a loaded level for the designers' tools: every behaviour
// of a type under the given roots, inactive objects included.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <vector>

template <class T> std::vector<T*> AllBehaviours(const std::vector<SceneObject*>& roots) {
    std::vector<T*> found;
    for (SceneObject* root : roots)
        for (T* b : root->GetBehavioursInChildren<T>(true))
            found.push_back(b);
    return found;
}

template <class T> std::vector<T*> AllBehaviours(const Scene& scene) {
    return AllBehaviours<T>(scene.GetRootObjects());
}
