// The 32 object layers and their names, set from the project file.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

class Layers {
public:
    Layers();
    static constexpr int kCount = 32;
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    void SetName(int layer, std::string name);
    // A mask with the bits of the named layers; unknown names add nothing.
    int GetMask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kCount> names_;
};

// Game-facing access to the current world's layers.
struct LayerMask {
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
};
