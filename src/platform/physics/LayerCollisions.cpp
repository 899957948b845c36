/*
 * Maintains which layers may collide, as 32 masks in which bit b of mask a is set when the two do.
 * Pairs can be switched one at a time or the whole table replaced from the project's
 * "layerCollisions" section. Both routes write each pair in both directions, which keeps the table
 * symmetric, and refresh the filters afterwards.
 */
#include "platform/core/Log.h"
#include "platform/core/Printable.h"
#include "platform/core/World.h"
#include "platform/data/Json.h"
#include "platform/physics/PhysicsImpl.h"

namespace {

bool ValidLayer(int layer) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error("physics: layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}

} // namespace

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->layerMasks[x] &= ~(1u << y);
        else
            impl_->layerMasks[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    impl_->RefreshAllFilters();
}

bool PhysicsWorld::IsLayerCollisionIgnored(int a, int b) const {
    // A layer out of range reads as not ignored, without the error the setter logs.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !(impl_->layerMasks[a] >> b & 1u);
}

bool PhysicsWorld::LoadLayerCollisions(const JsonView& project, std::string& error) {
    JsonView section = project.Find("layerCollisions");
    // A missing section leaves the current masks alone, whereas one without "ignore" resets every
    // pair to colliding.
    if (section.none()) return true;
    auto fail = [&](const std::string& why) {
        error = "layerCollisions: " + why;
        return false;
    };
    if (!section.isObject()) return fail("expected an object");
    // Filled separately and copied over only once every entry has been read, so a bad entry leaves
    // the current table as it was.
    std::array<uint32_t, 32> masks;
    masks.fill(0xffffffffu);
    JsonView ignore = section.Find("ignore");
    if (!ignore.none()) {
        if (!ignore.isArray()) return fail("\"ignore\" must be a list of layer pairs");
        // Names need a world to resolve them. Without one, a layer given by name fails as unknown,
        // while numbers still work.
        World* w = impl_->host ? impl_->host : World::CurrentOrNull();
        auto layerOf = [&](JsonView v, int& out) {
            out = -1;
            if (v.isString()) {
                if (w) out = w->layers().NameToLayer(v.String());
            } else if (!v.ToInt(out)) {
                out = -1;
            }
            return out >= 0 && out < 32;
        };
        auto describe = [](JsonView v) {
            int n = 0;
            if (v.isString()) return Quoted(v.String());
            if (v.ToInt(n)) return std::to_string(n);
            return std::string(v.typeName());
        };
        for (size_t i = 0; i < ignore.size(); ++i) {
            JsonView pair = ignore[i];
            if (!pair.isArray() || pair.size() != 2)
                return fail("each entry of \"ignore\" must be a pair of layers, entry " +
                            std::to_string(i) + " is " + pair.typeName() +
                            (pair.isArray() ? " of " + std::to_string(pair.size()) : ""));
            int a = 0, b = 0;
            if (!layerOf(pair[0], a)) return fail("unknown layer " + describe(pair[0]));
            if (!layerOf(pair[1], b)) return fail("unknown layer " + describe(pair[1]));
            masks[a] &= ~(1u << b);
            masks[b] &= ~(1u << a);
        }
    }
    impl_->layerMasks = masks;
    impl_->RefreshAllFilters();
    return true;
}
