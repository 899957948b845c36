/*
 * Keeps layer names in numbered slots and builds bit masks from them; the static LayerMask
 * functions forward to the current world's table. Unusable input gives a neutral result: -1, an
 * empty name, no bit, or an ignored write.
 */
#include "platform/core/Layers.h"

#include "platform/core/World.h"

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < kCount ? names_[layer] : none;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names_[layer] = std::move(name);
}

int Layers::GetMask(std::initializer_list<std::string_view> names) const {
    int mask = 0;
    // "Default" and "UI" are layers 0 and 5, giving 1 | 32 = 33.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    return World::Current().layers().NameToLayer(name);
}
std::string LayerMask::LayerToName(int layer) {
    return World::Current().layers().LayerToName(layer);
}
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return World::Current().layers().GetMask(names);
}
