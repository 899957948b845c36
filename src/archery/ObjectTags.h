// The tags the game compares, and the test for the three arrow kinds.
#pragma once

#include <string_view>

class ObjectTags {
public:
    static constexpr std::string_view Arrow = "Arrow";
    static constexpr std::string_view FireArrow = "FireArrow";
    static constexpr std::string_view IceArrow = "IceArrow";
    static constexpr std::string_view Obstacle = "Obstacle";
    static constexpr std::string_view Ground = "Ground";
    static constexpr std::string_view Enemy = "Enemy";
    static constexpr std::string_view FireBooster = "FireBooster";
    static constexpr std::string_view IceBooster = "IceBooster";

    // "Arrow", "FireArrow" or "IceArrow".
    static bool IsArrow(std::string_view tag) {
        return tag == Arrow || tag == FireArrow || tag == IceArrow;
    }
};
