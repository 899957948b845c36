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
// A FIFO or a device is refused at once: the open never waits for a writer.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error,
                  size_t maxBytes = kMaxTextFileBytes);

// Whether `path` is a regular file that can be opened for reading, checked
// without waiting on a FIFO; false with `error` set as above.
bool IsReadableRegularFile(const std::string& path, std::string& error);

// Writes `bytes` to `path` (made or replaced) and closes it, each step
// checked: false with `error` set to the system's reason (a full disk, a
// device that takes nothing) when any of them fails.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);
