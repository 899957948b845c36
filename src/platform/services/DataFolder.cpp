/*
 * Chooses the per-user data folder and holds an exclusive lock on it while the game runs. Acquire
 * and Late both go through LockFolder, which makes, opens and locks the folder and returns the
 * descriptor that carries the lock. That descriptor stays in fd_ until the destructor closes it,
 * which gives up the lock. Late checks that the path still leads to the locked folder and locks
 * the new one if not.
 */
#include "platform/services/DataFolder.h"

#include "platform/core/Log.h"
#include "platform/core/Printable.h"
#include "platform/core/World.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string DefaultDataFolder() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME: with HOME=/home/ann the result is
    // /home/ann/.local/share/volley.
    if (xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "volley").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "volley").string();
    return "volley-data";
}

namespace {

// Opens and locks `folder` (made if missing); the open folder, or -1 with `err` set.
int LockFolder(const std::string& folder, std::string& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        err = "cannot use the data folder " + Quoted(folder) + ": " +
              (ec ? ec.message() : std::string("not a folder"));
        return -1;
    }
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = "cannot use the data folder " + Quoted(folder) + ": " + std::strerror(errno);
        return -1;
    }
    // The lock sits on the folder itself and ends with its descriptor, so a crash leaves no stale
    // lock. LOCK_NB fails at once instead of waiting for the other copy.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        int why = errno;
        ::close(fd);
        err = why == EWOULDBLOCK
                  ? "another copy of the game is using the data folder " + Quoted(folder)
                  : "cannot lock the data folder " + Quoted(folder) + ": " + std::strerror(why);
        return -1;
    }
    // The holder's process id, for whoever looks at the folder; a folder this
    // copy cannot write a file into is no use to it.
    const std::string path = (fs::path(folder) / DataFolderLock::kFileName).string();
    // Opened only once the lock is held, since O_TRUNC would otherwise wipe the running holder's
    // process id.
    int pidFile = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (pidFile < 0) {
        err = "cannot use the data folder " + Quoted(folder) +
              ": cannot write its lock file: " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    [[maybe_unused]] ssize_t written = ::write(pidFile, pid.data(), pid.size());
    ::close(pidFile);
    return fd;
}

} // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder,
                                                        std::string* error) {
    std::string ignored;
    std::string& err = error ? *error : ignored;
    const int fd = LockFolder(folder, err);
    if (fd < 0) return nullptr;
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd, folder));
}

DataFolderLock::~DataFolderLock() {
    ::close(fd_);
}

void DataFolderLock::Late(World& world) {
    const double now = world.clock().unscaledTime;
    if (now < nextCheck_) return;
    // At most one check per second of unscaled time, failed attempts included.
    nextCheck_ = now + 1;
    struct stat held {
    }, there{};
    // Device and inode tell a folder made again at the same path from the locked one.
    if (::fstat(fd_, &held) == 0 && ::stat(folder_.c_str(), &there) == 0 &&
        held.st_dev == there.st_dev && held.st_ino == there.st_ino)
        return;
    std::string error;
    const int fd = LockFolder(folder_, error);
    if (fd < 0) {
        // Logs once per loss, while the retries go on.
        if (!lost_)
            Log::Error("the data folder " + Quoted(folder_) +
                       " was deleted while the game ran: " + error);
        lost_ = true;
        return;
    }
    lost_ = false;
    ::close(fd_);
    fd_ = fd;
    Log::Warning("the data folder " + Quoted(folder_) +
                 " was deleted while the game ran; made it again and locked it");
}
