// Writing an RGBA image as a PNG file: made in memory and written in one
// checked step, since the image library's own file writing says nothing of a
// full disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `rgba` holds width x height pixels of four bytes, top row first. False with
// `error` set when it cannot be encoded or written; `what` names the picture
// there ("PATH: cannot write the screenshot: ...").
bool WritePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  const std::string& what, std::string& error);
