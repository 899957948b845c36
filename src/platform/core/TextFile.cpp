#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens `path` for reading if it is a regular file; the descriptor, or -1 with `error` set.
int OpenRegular(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISREG(st.st_mode) ? std::string("cannot read: ") + std::strerror(errno)
                                    : std::string("not a regular file");
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

bool IsReadableRegularFile(const std::string& path, std::string& error) {
    const int fd = OpenRegular(path, error);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::string("cannot create: ") + std::strerror(errno);
        return false;
    }
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int why = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    error = std::string("cannot write: ") + std::strerror(written ? errno : why);
    return false;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error, size_t maxBytes) {
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    // The check and the read go through one open file, so the file cannot be
    // swapped for a device between them; the open does not wait on a FIFO.
    const int fd = OpenRegular(path, error);
    if (fd < 0) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
    if (!file) {
        ::close(fd);
        return fail(std::string("cannot open: ") + std::strerror(errno));
    }
    struct stat st {};
    if (fstat(fileno(file.get()), &st) != 0)
        return fail(std::string("cannot read: ") + std::strerror(errno));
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
