// The UI's built-in sprites, all in one atlas: procedural shapes
// ("RoundedRect", "Circle", "Ring", "Star", "StarOutline", "White") and icons drawn from the
// icon font ("Icon/Gear", "Icon/SoundOn", "Icon/SoundOff", "Icon/VibrationOn",
// "Icon/VibrationOff", "Icon/MusicOn", "Icon/MusicOff", "Icon/Hand", "Icon/Coin", "Icon/Arrow",
// "Icon/Restart", "Icon/Star", "Icon/Check", "Icon/Lock", "Icon/Close", "Icon/Map", "Icon/Cart",
// "Icon/Calendar", "Icon/Bolt"). The atlas is made on first use.
#pragma once

#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UiSprite {
    std::shared_ptr<const Texture> texture;
    TextureRect rect; // texture pixels
    float border = 0; // pixels kept unstretched at each edge when sliced

    // Texture coordinates of the rectangle's bottom-left and top-right corners.
    void Uv(float& u0, float& v0, float& u1, float& v1) const;
    // Of one point given in texture pixels from the bottom left.
    float U(float x) const;
    float V(float y) const;
};

namespace UiSprites {
inline constexpr const char* kDefaultIconFont =
    "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
// The icon font the atlas is drawn from; set before the first sprite is used.
void SetIconFont(std::string path);
// Makes the atlas now (at start), so a missing icon font is reported at once.
void Prepare();
// The sprite of that name, or none (an unknown name is logged once).
const UiSprite* Find(std::string_view name);
// A white patch of the atlas, for plain coloured rectangles.
const UiSprite& White();
std::vector<std::string> Names();
} // namespace UiSprites
