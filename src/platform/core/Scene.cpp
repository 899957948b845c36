/*
 * Derives a scene's short name from its path and lists its root objects as plain pointers.
 */
#include "platform/core/Scene.h"

#include "platform/core/SceneObject.h"

Scene::~Scene() = default;

// Only the last dot is cut: "maps/a.b.json" gives "a.b".
std::string Scene::name() const {
    auto slash = path_.find_last_of('/');
    std::string file = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        out.push_back(r.get());
    return out;
}
