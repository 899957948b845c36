// Paths that data files and the command line give for scenes and templates
// stay inside the assets folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Resolves `path`, relative to `assetsDir`, into `full`. Refuses (false, with
// `error` saying why) an empty or absolute path, one with control characters,
// one that climbs out of the folder ("../..."), and one that leads out of it
// through a symbolic link.
bool ResolveAssetPath(const std::string& assetsDir, const std::string& path, std::string& full,
                      std::string& error);
// Reads the asset file `path` (resolved as above) into `text`, up to the size
// limit of data files. On failure `error` says why, for the caller to put after
// the file's name.
bool ReadAssetText(const std::string& assetsDir, const std::string& path, std::string& text,
                   std::string& error);
// The paths of a list "A,B,...": none when the list or one of its paths is empty.
std::vector<std::string> SplitPathList(std::string_view list);
