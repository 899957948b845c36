#include "kit/TextureExtensions.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies a w x h block at (x, y) of `from` into `to` at (0, 0); pixels of the
// block outside `from` are left as they are. Returns false if any were outside.
bool CopyBlock(const Texture& from, Texture& to, int x, int y, int w, int h) {
    bool inside = true;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int sx = x + i, sy = y + j;
            if (sx < 0 || sy < 0 || sx >= from.width() || sy >= from.height()) {
                inside = false;
                continue;
            }
            const size_t s = (size_t(sy) * size_t(from.width()) + size_t(sx)) * 4;
            const size_t d = (size_t(j) * size_t(to.width()) + size_t(i)) * 4;
            std::memcpy(&to.data()[d], &from.data()[s], 4);
        }
    return inside;
}

} // namespace

namespace Extensions {

std::shared_ptr<Texture> CreateReadableTexture(const Sprite& sprite) {
    if (!sprite.texture) {
        Log::Error("CreateReadableTexture: the sprite has no texture");
        return nullptr;
    }
    const TextureRect& r = sprite.rect;
    auto copy = std::make_shared<Texture>(int(r.width), int(r.height));
    if (!CopyBlock(*sprite.texture, *copy, int(r.x), int(r.y), copy->width(), copy->height()))
        Log::Error("CreateReadableTexture: the sprite's rectangle reaches outside its texture");
    copy->Apply();
    return copy;
}

std::shared_ptr<Texture> MyResize(const Texture& sourceTexture, int newWidth, int newHeight) {
    if (newWidth <= 0 || newHeight <= 0) {
        Log::Error("MyResize: the new size " + std::to_string(newWidth) + "x" +
                   std::to_string(newHeight) + " is not positive");
        return nullptr;
    }
    if (!sourceTexture.readable) {
        Log::Error("MyResize: the source texture is not readable");
        return nullptr;
    }
    const int w = sourceTexture.width(), h = sourceTexture.height();
    if (w <= 0 || h <= 0) {
        Log::Error("MyResize: the source texture is empty");
        return nullptr;
    }

    // Crop the centre to the new aspect ratio (at least one pixel of it).
    const float aspect = float(newWidth) / float(newHeight);
    int cropX = 0, cropY = 0, cropW = w, cropH = h;
    if (aspect * float(h) < float(w)) {
        cropW = std::max(1, int(aspect * float(h)));
        cropX = (w - cropW) / 2;
    } else {
        cropH = std::max(1, int(float(w) / aspect));
        cropY = (h - cropH) / 2;
    }
    Texture cropped(cropW, cropH);
    CopyBlock(sourceTexture, cropped, cropX, cropY, cropW, cropH);

    // Stretch with point sampling: each new pixel takes the cropped pixel
    // under its centre.
    auto resized = std::make_shared<Texture>(newWidth, newHeight);
    for (int y = 0; y < newHeight; ++y) {
        const int sy =
            std::min(cropH - 1, int((float(y) + 0.5f) * float(cropH) / float(newHeight)));
        for (int x = 0; x < newWidth; ++x) {
            const int sx =
                std::min(cropW - 1, int((float(x) + 0.5f) * float(cropW) / float(newWidth)));
            const size_t s = (size_t(sy) * size_t(cropW) + size_t(sx)) * 4;
            const size_t d = (size_t(y) * size_t(newWidth) + size_t(x)) * 4;
            std::memcpy(&resized->data()[d], &cropped.data()[s], 4);
        }
    }
    resized->Apply();
    return resized;
}

} // namespace Extensions
