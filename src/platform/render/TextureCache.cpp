/*
 * Maps each image's address to a GL texture and uploads the pixels when the stored version differs
 * from the image's. Entries hold only weak references, so the cache does not keep images alive;
 * Prune deletes the textures of those that have gone. All calls need the GL context that owns the
 * textures to be current.
 */
#include "platform/render/TextureCache.h"

#include "platform/render/Texture.h"

#include <cstring>
#include <vector>

GLuint TextureCache::Get(const GlApi& gl, const std::shared_ptr<const Texture>& image) {
    // The image must not be null, since its version and size are read below.
    Entry& e = entries_[image.get()];
    // An address can be reused by a new image once the old one is gone.
    if (e.image.lock() != image) e.version = 0;
    // Nothing is bound on this path, so the caller has to bind the returned texture itself.
    if (e.id && e.version == image->version()) return e.id;
    if (!e.id) gl.GenTextures(1, &e.id);
    e.image = image;
    e.version = image->version();
    // GL takes the rows top first here, as the renderer's image files are given.
    const int w = image->width(), h = image->height();
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t> flipped(row * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[size_t(y) * row], &image->data()[size_t(h - 1 - y) * row], row);
    gl.BindTexture(GL_TEXTURE_2D, e.id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // The filter is set only during an upload, so a changed filterMode shows after the next Apply.
    const GLint filter = image->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return e.id;
}

void TextureCache::Prune(const GlApi& gl) {
    std::erase_if(entries_, [&](auto& kv) {
        if (!kv.second.image.expired()) return false;
        gl.DeleteTextures(1, &kv.second.id);
        return true;
    });
}

void TextureCache::Release(const GlApi& gl) {
    for (auto& [image, e] : entries_)
        gl.DeleteTextures(1, &e.id);
    entries_.clear();
}
