#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

bool ReadTextFile(const std::string& path, std::string& text, std::string& error, size_t maxBytes) {
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    // The check and the read go through one open file, so the file cannot be
    // swapped for a device between them.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return fail(std::string("cannot open: ") + std::strerror(errno));
    struct stat st {};
    if (fstat(fileno(file.get()), &st) != 0)
        return fail(std::string("cannot read: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    auto tooLarge = [&] {
        return fail("larger than the limit of " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    std::string out;
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = std::fread(out.data(), 1, out.size(), file.get());
    out.resize(got);
    // The file may have grown since it was measured: read what is there, up to the limit.
    char more[4096];
    while (size_t n = std::fread(more, 1, sizeof more, file.get())) {
        if (out.size() + n > maxBytes) return tooLarge();
        out.append(more, n);
    }
    if (std::ferror(file.get())) return fail(std::string("cannot read: ") + std::strerror(errno));
    text = std::move(out);
    return true;
}
