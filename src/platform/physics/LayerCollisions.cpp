#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsImpl.h"

#include <nlohmann/json.hpp>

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
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !(impl_->layerMasks[a] >> b & 1u);
}

bool PhysicsWorld::LoadLayerCollisions(const nlohmann::ordered_json& project, std::string& error) {
    auto section = project.find("layerCollisions");
    if (section == project.end()) return true;
    auto fail = [&](const std::string& why) {
        error = "layerCollisions: " + why;
        return false;
    };
    if (!section->is_object()) return fail("expected an object");
    std::array<uint32_t, 32> masks;
    masks.fill(0xffffffffu);
    auto ignore = section->find("ignore");
    if (ignore != section->end()) {
        if (!ignore->is_array()) return fail("\"ignore\" must be a list of layer pairs");
        World* w = impl_->host ? impl_->host : World::CurrentOrNull();
        auto layerOf = [&](const nlohmann::ordered_json& v, int& out) {
            if (v.is_number_integer())
                out = v.get<int>();
            else if (v.is_string() && w)
                out = w->layers().NameToLayer(v.get<std::string>());
            else
                out = -1;
            return out >= 0 && out < 32;
        };
        for (const auto& pair : *ignore) {
            if (!pair.is_array() || pair.size() != 2)
                return fail("each entry of \"ignore\" must be a pair of layers, got " +
                            pair.dump());
            int a = 0, b = 0;
            if (!layerOf(pair[0], a)) return fail("unknown layer " + pair[0].dump());
            if (!layerOf(pair[1], b)) return fail("unknown layer " + pair[1].dump());
            masks[a] &= ~(1u << b);
            masks[b] &= ~(1u << a);
        }
    }
    impl_->layerMasks = masks;
    impl_->RefreshAllFilters();
    return true;
}
