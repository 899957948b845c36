/*
 * Checks the buffer against the stated size, lets stb encode it into a string through a callback,
 * and passes that string to WriteWholeFile, so either stage can fail with its own message.
 */
#include "platform/render/PngFile.h"

#include "platform/core/TextFile.h"

#include <stb/stb_image_write.h>

bool WritePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  const std::string& what, std::string& error) {
    // Multiplying as size_t keeps large sizes from overflowing int; a 2x3 picture must come with
    // exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        error = "cannot encode " + what + " " + path + " of " + std::to_string(width) + "x" +
                std::to_string(height) + " from " + std::to_string(rgba.size()) + " bytes";
        return false;
    }
    std::string png;
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode " + what + " " + path;
        return false;
    }
    std::string why;
    if (!WriteWholeFile(path, png, why)) {
        error = path + ": cannot write " + what + ": " + why;
        return false;
    }
    return true;
}
