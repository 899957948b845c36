// Extensions for textures: a readable copy of a sprite's pixels, and a resize
// that keeps the aspect ratio by cropping the centre.
#pragma once

#include "platform/render/Texture.h"

#include <memory>

namespace Extensions {

// A new readable texture with the pixels of the sprite's rectangle (its size
// with fractions cut off), read from any texture, readable or not. Parts of
// the rectangle outside the texture come out clear (logged); null without a texture.
std::shared_ptr<Texture> CreateReadableTexture(const Sprite& sprite);

// A new newWidth x newHeight texture: the source's centre, cropped to the new
// aspect ratio, stretched with point sampling. Null (logged) when the source
// is not readable or empty, or a new size is not positive.
std::shared_ptr<Texture> MyResize(const Texture& sourceTexture, int newWidth, int newHeight);

} // namespace Extensions
