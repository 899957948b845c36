/*
 * Turns the paths that data files give into file names under the assets folder and refuses those
 * that lead out of it. ResolveAssetPath checks the path's text first, then the real location with
 * links followed. ReadAssetText passes through it before opening a file, while SplitPathList only
 * cuts a list and checks no path against the folder.
 */
#include "platform/data/AssetPath.h"

#include "platform/core/TextFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Empty counts as climbing because lexically_relative gives an empty path when no relative one
// exists.
bool Climbs(const fs::path& relative) {
    return relative.empty() || *relative.begin() == "..";
}

} // namespace

bool ResolveAssetPath(const std::string& assetsDir, const std::string& path, std::string& full,
                      std::string& error) {
    if (path.empty()) {
        error = "an empty path";
        return false;
    }
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and being
    // refused.
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            error = "a path with control characters";
            return false;
        }
    fs::path p(path);
    if (p.has_root_path()) {
        error = "an absolute path (paths are relative to the assets folder)";
        return false;
    }
    // Inner steps fold first: "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is
    // refused.
    fs::path normal = p.lexically_normal();
    if (Climbs(normal) || normal == ".") {
        error = "a path that leads out of the assets folder";
        return false;
    }
    fs::path joined = fs::path(assetsDir) / normal;
    // Links inside the folder may point anywhere inside it, never out of it.
    std::error_code ec1, ec2;
    fs::path root = fs::weakly_canonical(assetsDir, ec1);
    fs::path real = fs::weakly_canonical(joined, ec2);
    if (!ec1 && !ec2 && Climbs(real.lexically_relative(root))) {
        error = "a path that leads out of the assets folder through a link";
        return false;
    }
    full = joined.string();
    return true;
}

bool ReadAssetText(const std::string& assetsDir, const std::string& path, std::string& text,
                   std::string& error) {
    std::string full, why;
    if (!ResolveAssetPath(assetsDir, path, full, why)) {
        error = "refused: " + why;
        return false;
    }
    return ReadTextFile(full, text, error);
}

std::vector<std::string> SplitPathList(std::string_view list) {
    std::vector<std::string> paths;
    for (size_t start = 0;;) {
        const size_t comma = list.find(',', start);
        const std::string_view path = list.substr(start, comma - start);
        // A trailing comma ends here too, so "A," gives no paths at all.
        if (path.empty()) return {};
        paths.emplace_back(path);
        if (comma == std::string_view::npos) return paths;
        start = comma + 1;
    }
}
