/*
 * Implements the object tree: ownership, active state, transforms and attached behaviours. An
 * object is owned by its parent's child list or, as a root, by its scene's root list, and only
 * roots store a scene pointer. Changes of parent or of the active flag end in RefreshActive, which
 * recomputes the subtree's state and then tells the world which behaviours to switch off or on.
 * Transform setters store local values and mark the subtree dirty; world values are worked out
 * again when next read.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

#include <algorithm>

SceneObject::SceneObject(World& world) : world_(&world) {}
SceneObject::~SceneObject() = default;

// Climbs to the root, since scene_ is null on children; a detached tree gives nullptr.
Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->scene_;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        Log::Error("a layer must be in 0..31, got " + std::to_string(layer), this);
        return;
    }
    layer_ = layer;
}

// For a root, the scene takes the parent's place: it must be loaded and must not be the template
// store. A detached object has neither and counts as not live.
bool SceneObject::ParentLive() const {
    if (parent_) return parent_->activeInHierarchy_;
    return scene_ && scene_->loaded_ && !scene_->holdsTemplates_;
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive, std::vector<Behaviour*>& on,
                                          std::vector<Behaviour*>& off) {
    bool now = activeSelf_ && parentActive && !destroyQueued_;
    // Children depend on this object's state, so if it has not changed, the subtree needs no
    // visit. An active child below an inactive parent, for example, stops the walk here when its
    // own parent stays inactive.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& b : behaviours_)
        (now ? on : off).push_back(b.get());
    for (auto& c : children_)
        c->UpdateActiveInHierarchy(now, on, off);
}

// Behaviours are collected before any is notified, so callbacks that change the tree cannot
// disturb the walk.
void SceneObject::RefreshActive() {
    std::vector<Behaviour*> on, off;
    UpdateActiveInHierarchy(ParentLive(), on, off);
    world_->Deactivate(off);
    world_->Activate(on);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::MarkDirty() {
    // A dirty object has only dirty descendants, because reading a child's matrix cleans its
    // ancestors first. That makes this early exit correct; code that clears dirty_ must keep to
    // it.
    if (dirty_) return;
    dirty_ = true;
    for (auto& c : children_)
        c->MarkDirty();
}

void SceneObject::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void SceneObject::SetLocalRotation(Quaternion q) {
    // Normalizing here keeps rounding errors from building up over repeated Rotate calls.
    localRotation_ = Quaternion::Normalize(q);
    MarkDirty();
}

void SceneObject::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

// Refreshes the cached matrix and rotation together, although the method is const. The recursion
// brings stale ancestors up to date first.
const Matrix4x4& SceneObject::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            world_matrix_ = parent_->localToWorldMatrix() * local;
            worldRotation_ = parent_->rotation() * localRotation_;
        } else {
            world_matrix_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_matrix_;
}

Vector3 SceneObject::position() const {
    return localToWorldMatrix().GetPosition();
}

Quaternion SceneObject::rotation() const {
    // Called for its side effect of refreshing worldRotation_.
    localToWorldMatrix();
    return worldRotation_;
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated, unevenly scaled
// parent it only approximates the true scale.
Vector3 SceneObject::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void SceneObject::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void SceneObject::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void SceneObject::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void SceneObject::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void SceneObject::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void SceneObject::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// Needs a parent or a scene; callers rule out detached objects first.
std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() {
    if (parent_) return parent_->children_;
    return scene_->roots_;
}

// Hands ownership to the caller, and dropping the result destroys the object. Returns nullptr if
// no list holds the object. Active states are not updated here; that is left to whoever attaches
// it again.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    if (!parent_ && !scene_) return nullptr;
    auto& list = Siblings();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    scene_ = nullptr;
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    // A null parent also matches a detached object, which has to go on to the error below.
    if (parent == parent_ && (parent || scene_)) return;
    // IsChildOf counts the object itself, so this also rejects parenting to itself.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("an object cannot become a child of itself or of its own children", this);
        return;
    }
    if (!parent_ && !scene_) {
        Log::Error("a detached object is adopted with AddChild, not SetParent", this);
        return;
    }
    if (parent && parent->world_ != world_) {
        Log::Error("objects of different worlds cannot be parented", this);
        return;
    }
    // World values and the scene must be read before Detach, which cuts the links they are
    // computed from.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    Scene* home = scene();
    std::unique_ptr<SceneObject> self = Detach();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        scene_ = home;
        home->roots_.push_back(std::move(self));
    }
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 gives a local 3; for a parent scale of 0 the
        // world value is kept, avoiding a division by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale(Vector3(div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)));
    }
    RefreshActive();
}

SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child, int index) {
    if (!child) return nullptr;
    SceneObject* c = child.get();
    c->parent_ = this;
    c->scene_ = nullptr;
    // An index equal to the child count appends as well.
    if (index < 0 || index >= childCount())
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    c->MarkDirty();
    c->RefreshActive();
    return c;
}

SceneObject* SceneObject::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[index].get() : nullptr;
}

int SceneObject::GetSiblingIndex() const {
    if (!parent_ && !scene_) return 0;
    auto& list = const_cast<SceneObject*>(this)->Siblings();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent_ && !scene_) return;
    auto& list = Siblings();
    int from = GetSiblingIndex();
    // The index refers to the list after the move: in A B C D, moving A to 2 gives B C A D.
    // Clamping to size - 1 keeps the insertion point valid after the erase.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<SceneObject> self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

// Takes the first child matching each part and never backtracks: with two children named "a",
// "a/b" looks only in the first. An empty path gives nullptr, not this object.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

Behaviour* SceneObject::AddBehaviour(BehaviourType& type) {
    if (!type.create) {
        Log::Error("behaviour type " + type.name +
                       " cannot be created (abstract or without a default constructor)",
                   this);
        return nullptr;
    }
    std::unique_ptr<Behaviour> b = type.create();
    Behaviour* raw = b.get();
    // The owner and type are set before activation, so callbacks can rely on them. On an inactive
    // object the behaviour just waits in the list until a later RefreshActive picks it up.
    raw->object_ = this;
    raw->type_ = &type;
    behaviours_.push_back(std::move(b));
    if (activeInHierarchy_) {
        std::vector<Behaviour*> on{raw};
        world_->Activate(on);
    }
    return raw;
}

// Returns the first match in the order added, passing over behaviours already marked as dying.
Behaviour* SceneObject::GetBehaviour(const BehaviourType& type) const {
    for (auto& b : behaviours_)
        if (!b->dying_ && type.isInstance(*b)) return b.get();
    return nullptr;
}
