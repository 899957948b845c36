// Scene objects: the nodes of the scene graph. Each has a name, tag, layer,
// active flag, a transform relative to its parent, ordered children and
// attached behaviours. Coordinates are left-handed: x right, y up, z forward.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scene;
class World;

enum class Space { World, Self };

// Each object owns its children and behaviours through unique_ptr, while the links to its parent,
// scene and world are plain pointers. The constructor is private, so objects come from World,
// which also runs the hooks when they turn active, inactive or are torn down.
class SceneObject final : public Object {
public:
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";

    World& world() const { return *world_; }
    Scene* scene() const;
    bool CompareTag(std::string_view t) const { return tag == t; }

    int layer() const { return layer_; }
    void SetLayer(int layer); // 0..31

    // Own flag and the effective one (this and every parent active).
    bool activeSelf() const { return activeSelf_; }
    // Reads a stored flag and does not walk up the parents, so each change of an active flag or a
    // parent has to be followed by an update of the whole subtree.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Transform, local (relative to the parent) and world.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    // Only the quaternion is stored, so the angles read back need not be the numbers given here.
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    // Returned by reference: copy the matrix before moving the object if the old values are still
    // needed.
    const Matrix4x4& localToWorldMatrix() const;
    // Inverts the matrix on each call; to convert many points, fetch it once and reuse it.
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const {
        return worldToLocalMatrix().MultiplyPoint3x4(p);
    }
    // Applies the rotation alone, so length is kept. For an unrotated root at (5, 0, 0) with scale
    // 2, TransformPoint turns (1, 0, 0) into (7, 0, 0), while this leaves it (1, 0, 0).
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(rotation()) * d;
    }

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    // Hierarchy. SetParent keeps the world placement when `worldPositionStays`,
    // else keeps the local values. A null parent makes it a root of its scene.
    SceneObject* parent() const { return parent_; }
    SceneObject& root();
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const SceneObject& ancestor) const;
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // An index above any real child count; this relies on SetSiblingIndex to bring it down to the
    // last place.
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Adopts an object made with World::CreateDetached as the last child (or at `index`).
    SceneObject* AddChild(std::unique_ptr<SceneObject> child, int index = -1);
    // A descendant by a '/'-separated path of child names, or nullptr.
    SceneObject* Find(std::string_view path) const;

    // Behaviours. AddBehaviour runs OnCreate and OnEnable at once when active.
    template <class T> T* AddBehaviour() {
        // The cast needs no check because the behaviour is made from the type record of T itself.
        return static_cast<T*>(AddBehaviour(BehaviourTypes::Of<T>()));
    }
    Behaviour* AddBehaviour(BehaviourType& type);
    // The raw list: unlike the GetBehaviour templates it does not leave out dying behaviours.
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    template <class T> T* GetBehaviour() const;
    template <class T> std::vector<T*> GetBehaviours() const;
    template <class T> T* GetBehaviourInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const;
    template <class T> T* GetBehaviourInParent(bool includeInactive = false) const;
    Behaviour* GetBehaviour(const BehaviourType& type) const;

private:
    friend class World;
    friend class Scene;
    friend class SceneManager;
    explicit SceneObject(World& world);

    void MarkDirty();
    bool ParentLive() const;
    // Collects the behaviours affected in `on` and `off` rather than running hooks during the
    // walk; World then passes the lists to Deactivate and Activate.
    void UpdateActiveInHierarchy(bool parentActive, std::vector<Behaviour*>& on,
                                 std::vector<Behaviour*>& off);
    void RefreshActive();
    // Hands ownership to the caller, which must keep the result: World moves it to another scene
    // or to its graveyard.
    std::unique_ptr<SceneObject> Detach();
    std::vector<std::unique_ptr<SceneObject>>& Siblings();
    template <class T, class F> void ForEachInChildren(bool includeInactive, F&& f) const;

    World* world_;
    Scene* scene_ = nullptr; // roots only; children ask their root
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    // Cached world placement, mutable so that const getters can refresh it. The flag starts true
    // because nothing has been computed yet.
    mutable Matrix4x4 world_matrix_;
    mutable Quaternion worldRotation_;
    mutable bool dirty_ = true;

    int layer_ = 0;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true: a detached object is not live until it is
    // attached and refreshed.
    bool activeInHierarchy_ = false;
    // Set by World::TearDown on the whole subtree, not when Destroy is called, so it marks objects
    // whose teardown has begun.
    bool destroyQueued_ = false;
};

// Returns the first match in list order. dynamic_cast also accepts classes derived from T, and
// disabled behaviours count too.
template <class T> T* SceneObject::GetBehaviour() const {
    for (auto& b : behaviours_)
        if (auto* t = dynamic_cast<T*>(b.get()); t && !b->dying_) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetBehaviours() const {
    std::vector<T*> out;
    for (auto& b : behaviours_)
        if (auto* t = dynamic_cast<T*>(b.get()); t && !b->dying_) out.push_back(t);
    return out;
}

// Walks depth first, an object before its children. Without includeInactive, an inactive object
// cuts off its whole subtree. When `f` returns false, only the current object's remaining
// behaviours and children are skipped; its siblings are still visited.
template <class T, class F> void SceneObject::ForEachInChildren(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& b : behaviours_)
        if (auto* t = dynamic_cast<T*>(b.get()); t && !b->dying_)
            if (!f(t)) return;
    for (auto& c : children_)
        c->ForEachInChildren<T>(includeInactive, f);
}

template <class T> T* SceneObject::GetBehaviourInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInChildren<T>(includeInactive, [&](T* t) {
        // The walk goes on to sibling branches after a match, so the first one must be kept. With
        // a T on children A and B, the lambda runs for both and A's stays.
        if (!found) found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetBehavioursInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachInChildren<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

// Begins with this object itself. An inactive object is passed over, but the search still
// continues to its parents.
template <class T> T* SceneObject::GetBehaviourInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (includeInactive || o->activeInHierarchy_)
            if (T* t = o->GetBehaviour<T>()) return t;
    return nullptr;
}
