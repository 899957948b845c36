// Where the game keeps its files, and the lock that lets one copy of the game
// at a time use a data folder.
#pragma once

#include "platform/core/WorldSystem.h"

#include <memory>
#include <string>

// $XDG_DATA_HOME/volley when that is an absolute path, else ~/.local/share/volley,
// else "volley-data" in the working folder. The folder is not created here.
std::string DefaultDataFolder();

// An exclusive lock on a data folder, held while this lives (kept by the world
// for the whole run). The lock is taken on the folder itself, which the game
// keeps open, so deleting a file in it lets no second copy in; the system
// drops it when the process ends, however it ends, so a killed game never
// leaves the folder locked. The holder's process id is written to
// `volley.lock` for whoever looks.
class DataFolderLock : public WorldSystem {
public:
    static constexpr const char* kFileName = "volley.lock";

    // Makes the folder if it is missing and takes its lock. nullptr, with
    // `error` set to one line, when the folder cannot be made or used or when
    // another copy of the game holds it.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string* error);
    ~DataFolderLock() override;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Once a second: a data folder deleted (or replaced) under the game is
    // made again and locked again, with a warning; before the store looks at
    // its file, so that the store is written again into a folder this copy holds.
    void Late(World& world) override;

private:
    DataFolderLock(int fd, std::string folder) : fd_(fd), folder_(std::move(folder)) {}
    int fd_;
    std::string folder_;
    double nextCheck_ = 0; // unscaled game time of the next check
    bool lost_ = false;    // the folder was deleted and could not be locked again
};
