// Reading a whole text file with a limit on its size, so that a device file or
// a huge file named by mistake (or on purpose) cannot fill the memory.
#pragma once

#include <cstddef>
#include <string>

// Data files of the game are far smaller than this.
inline constexpr size_t kMaxTextFileBytes = 16u << 20;

// Reads the regular file at `path` into `text`. On failure returns false and
// sets `error` to the reason, for the caller to put after the file's name:
// cannot open, not a regular file, cannot read, or larger than `maxBytes`.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error,
                  size_t maxBytes = kMaxTextFileBytes);
