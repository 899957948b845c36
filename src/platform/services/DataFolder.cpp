#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <filesystem>

std::string DefaultDataFolder() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "volley").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "volley").string();
    return "volley-data";
}
