// The data folder a replay gets when none was given: a fresh temporary one,
// so that a replay never overwrites the player's progress, removed again when
// the run ends.
#pragma once

#include <string>

class ReplayFolder {
public:
    // Makes the folder; path() is empty when none could be made.
    ReplayFolder();
    // Removes it with everything in it.
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
