/*
 * Chooses the data folder from the environment and guards a folder with flock on a file inside it.
 * Acquire makes the folder, opens the file, locks it and then writes the process id. The open
 * descriptor passes to the returned object, and closing it in the destructor releases the lock.
 */
#include "platform/services/DataFolder.h"

#include "platform/core/Printable.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::string DefaultDataFolder() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative value is ignored and HOME is tried next.
    if (xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "volley").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "volley").string();
    return "volley-data";
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder,
                                                        std::string* error) {
    namespace fs = std::filesystem;
    std::string ignored;
    std::string& err = error ? *error : ignored;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        err = "cannot use the data folder " + Quoted(folder) + ": " +
              (ec ? ec.message() : std::string("not a folder"));
        return nullptr;
    }
    std::string path = (fs::path(folder) / kFileName).string();
    // Opened without O_TRUNC because the lock is not held yet: truncating here would wipe the id
    // of a running holder. O_CLOEXEC keeps a program started by the game from inheriting the
    // descriptor, and with it the lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = "cannot use the data folder " + Quoted(folder) +
              ": cannot open its lock file: " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        int why = errno;
        ::close(fd);
        err = why == EWOULDBLOCK
                  ? "another copy of the game is using the data folder " + Quoted(folder)
                  : "cannot lock the data folder " + Quoted(folder) + ": " + std::strerror(why);
        return nullptr;
    }
    // The holder's process id, for whoever looks at the folder; the lock holds without it.
    std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first so that a shorter id leaves no old digits: "99" written over "12345" would
    // otherwise leave a stray "45" line.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::write(fd, pid.data(), pid.size());
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

// The file stays on disk; it is the lock, not the file's presence, that marks the folder as in
// use.
DataFolderLock::~DataFolderLock() {
    ::close(fd_);
}
