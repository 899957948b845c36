// Where the game keeps its files, and the lock that lets one copy of the game
// at a time use a data folder.
#pragma once

#include "platform/core/WorldSystem.h"

#include <memory>
#include <string>

// $XDG_DATA_HOME/volley when that is an absolute path, else ~/.local/share/volley,
// else "volley-data" in the working folder. The folder is not created here.
std::string DefaultDataFolder();

// An exclusive lock on the file `volley.lock` of a data folder, held while this
// lives (kept by the world for the whole run). The system drops it when the
// process ends, however it ends, so a killed game never leaves the folder locked.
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

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};
