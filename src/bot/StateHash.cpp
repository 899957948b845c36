/*
 * Boils the world down to one 64-bit number and prints it for chosen frames. HashWorldState
 * carries a single running hash through the loaded scenes, then the persistent scene, then three
 * saved integers, and each step mixes into what came before. The sequence of calls is therefore
 * the format: adding, dropping or reordering a value gives different hashes for the same state.
 */
#include "bot/StateHash.h"

#include "kit/SaveLoadData.h"
#include "kit/SaveLoadSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "ui/DevelopmentOnly.h"

namespace {

class Fnv {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ull;
        }
    }
    // Hashes the raw bytes, so T must have no padding, and 0.0 and -0.0 count as different.
    template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
    void Vec(Vector3 v) {
        Value(v.x);
        Value(v.y);
        Value(v.z);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

// The saved values are read from the save system met on the walk: its
// accessor logs a line whenever none is registered.
struct Walk {
    Fnv f;
    const SaveLoadSystem* saves = nullptr;
};

// What a development build shows over the game (the frame-rate counter) is
// not the game: a release build has it switched off.
bool Simulated(const SceneObject& o) {
    return !o.GetBehaviour<Kestrel::UI::DevelopmentOnly>();
}

void HashObject(Walk& w, const SceneObject& o) {
    Fnv& f = w.f;
    // The first save system met in walk order is kept; its values are read only after the walk.
    if (!w.saves) w.saves = o.GetBehaviour<SaveLoadSystem>();
    f.Value(o.activeSelf());
    f.Vec(o.localPosition());
    const Quaternion q = o.localRotation();
    f.Value(q.x);
    f.Value(q.y);
    f.Value(q.z);
    f.Value(q.w);
    f.Vec(o.localScale());
    if (const Rigidbody* body = o.GetBehaviour<Rigidbody>()) {
        f.Vec(body->velocity());
        f.Vec(body->angularVelocity());
    }
    // The count goes in ahead of the children, so that two siblings and a parent with one child
    // yield different streams. It skips the same objects as the recursion below.
    int children = 0;
    for (int i = 0; i < o.childCount(); ++i)
        children += Simulated(*o.GetChild(i));
    f.Value(children);
    for (int i = 0; i < o.childCount(); ++i)
        if (Simulated(*o.GetChild(i))) HashObject(w, *o.GetChild(i));
}

void HashScene(Walk& w, const Scene& scene) {
    int roots = 0;
    for (const SceneObject* root : scene.GetRootObjects())
        roots += Simulated(*root);
    w.f.Value(roots);
    for (const SceneObject* root : scene.GetRootObjects())
        if (Simulated(*root)) HashObject(w, *root);
}

} // namespace

uint64_t HashWorldState(World& world) {
    Walk w;
    SceneManager& scenes = world.scenes();
    w.f.Value(scenes.sceneCount());
    for (int i = 0; i < scenes.sceneCount(); ++i)
        if (const Scene* s = scenes.GetSceneAt(i)) HashScene(w, *s);
    HashScene(w, scenes.persistentScene());
    // Without save data the zeros are still hashed.
    int saved[3] = {0, 0, 0};
    if (w.saves && w.saves->Data()) {
        const GameData& game = w.saves->Data()->Game;
        saved[0] = game.Level.Value();
        saved[1] = game.Coins.Value();
        saved[2] = game.Arrows.Value();
    }
    w.f.Bytes(saved, sizeof saved);
    return w.f.value();
}

std::string StateHashLine(int64_t frame, uint64_t hash) {
    char buf[64];
    // The longest line is 5 + 20 + 1 + 16 = 42 characters, which fits with its terminator.
    std::snprintf(buf, sizeof buf, "hash %lld %016llx", static_cast<long long>(frame),
                  static_cast<unsigned long long>(hash));
    return buf;
}

void StateHashPrinter::Print(World& world) {
    const int64_t frame = world.clock().frameCount;
    std::fprintf(out_, "%s\n", StateHashLine(frame, HashWorldState(world)).c_str());
    std::fflush(out_);
    lastPrinted_ = frame;
}

void StateHashPrinter::AfterRender(World& world) {
    // Testing every_ first avoids a modulo by zero; at 0 or less only Finish prints.
    if (every_ > 0 && world.clock().frameCount % every_ == 0) Print(world);
}

void StateHashPrinter::Finish(World& world) {
    if (lastPrinted_ != world.clock().frameCount) Print(world);
}
