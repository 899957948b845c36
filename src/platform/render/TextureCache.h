// Internal: GPU copies of the Texture images that materials show, uploaded on
// first use and again after the image's Apply; released with their image.
#pragma once

#include "platform/render/GlApi.h"

#include <map>
#include <memory>

class Texture;

class TextureCache {
public:
    // The GL texture for `image`, uploading it if it is new or changed.
    GLuint Get(const GlApi& gl, const std::shared_ptr<const Texture>& image);
    // Deletes the copies of images that no longer exist.
    void Prune(const GlApi& gl);
    void Release(const GlApi& gl);

private:
    struct Entry {
        std::weak_ptr<const Texture> image;
        GLuint id = 0;
        uint64_t version = 0;
    };
    std::map<const Texture*, Entry> entries_;
};
