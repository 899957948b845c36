// The tags the game compares, the test for the three arrow kinds, and the
// kinds as values (an arrow's kind is carried by its tag).
#pragma once

#include <optional>
#include <string_view>

enum class ArrowKind { Normal, Fire, Ice };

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
    // The kind an arrow tagged `tag` has; none for a tag that is no arrow's.
    static std::optional<ArrowKind> KindOf(std::string_view tag) {
        if (tag == Arrow) return ArrowKind::Normal;
        if (tag == FireArrow) return ArrowKind::Fire;
        if (tag == IceArrow) return ArrowKind::Ice;
        return std::nullopt;
    }
};
