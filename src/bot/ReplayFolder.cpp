/*
 * Creates a uniquely named directory with mkdtemp, which fills in the X's in place, and removes it
 * again unless creation failed.
 */
#include "bot/ReplayFolder.h"

#include <cstdlib>
#include <filesystem>

ReplayFolder::ReplayFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (base / "volley-replay-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ReplayFolder::~ReplayFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}
