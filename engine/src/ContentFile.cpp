/*
 * Reads a content file whole into memory, refusing what is not a regular file or is larger than
 * its kind may be. openContentFile checks the file and hands over an open descriptor with its
 * size; both readContentFile forms give that to readAll, which closes it. A failure returns false
 * or -1, with the reason in why.
 */
#include "engine/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/PageBuffer.h"

namespace engine {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

const char* kindName(ContentKind kind) {
    switch (kind) {
    case ContentKind::Picture: return "a picture";
    case ContentKind::Particles: return "a particle file";
    case ContentKind::Sound: return "a sound";
    case ContentKind::Music: return "music";
    case ContentKind::Font: return "a font";
    }
    return "content";
}

}  // namespace

std::size_t contentSizeCap(ContentKind kind) {
    // Several times the largest file of each kind in the pack; a 4096 x 4096
    // picture that compresses at all fits.
    switch (kind) {
    case ContentKind::Picture: return 32 * kMiB;
    case ContentKind::Particles: return 1 * kMiB;
    case ContentKind::Sound: return 16 * kMiB;
    case ContentKind::Music: return 32 * kMiB;
    case ContentKind::Font: return 32 * kMiB;
    }
    // A kind outside the list gets no room: only an empty file would pass.
    return 0;
}

int openContentFile(const std::string& path, ContentKind kind, std::size_t& size, std::string& why) {
    // O_NONBLOCK keeps the open from hanging on a pipe that nobody writes to; the check for a
    // regular file then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    // Asked of the descriptor, not the path, so the checks hold for the very file that is read.
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    } else if (std::uintmax_t(info.st_size) > contentSizeCap(kind)) {
        why = std::to_string(info.st_size) + " bytes, more than the " + std::to_string(contentSizeCap(kind)) +
              " allowed for " + kindName(kind);
    } else {
        size = std::size_t(info.st_size);
        // From here the caller owns fd and must close it.
        return fd;
    }
    ::close(fd);
    return -1;
}

namespace {

// Reads the file behind fd (size bytes when opened) into out, which has room
// for one byte more: a file that grows under us is refused, not followed.
// Closes fd; the bytes read, or -1 with why set.
long readAll(int fd, std::size_t size, std::uint8_t* out, std::string& why) {
    std::size_t got = 0;
    // With a size of 100 it asks for up to 101 bytes: getting 101 means the file grew, while 60 is
    // accepted as a shorter file.
    while (got < size + 1) {
        const ssize_t n = ::read(fd, out + got, size + 1 - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return -1;
        }
        if (n == 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    if (got > size) {
        why = "it grows while it is read";
        return -1;
    }
    return long(got);
}

}  // namespace

bool readContentFile(const std::string& path, ContentKind kind, std::vector<std::uint8_t>& out,
                     std::string& why) {
    std::size_t size = 0;
    const int fd = openContentFile(path, kind, size, why);
    if (fd < 0) return false;
    out.resize(size + 1);
    const long got = readAll(fd, size, out.data(), why);
    if (got < 0) return false;
    out.resize(std::size_t(got));
    return true;
}

bool readContentFile(const std::string& path, ContentKind kind, PageBuffer& out, std::string& why) {
    std::size_t size = 0;
    const int fd = openContentFile(path, kind, size, why);
    if (fd < 0) return false;
    out = PageBuffer(size + 1);
    // Even an empty file asks for one byte, so an empty buffer means the allocation failed.
    // readAll has not run yet, so fd is closed here.
    if (out.empty()) {
        ::close(fd);
        why = "out of memory";
        return false;
    }
    const long got = readAll(fd, size, out.data(), why);
    if (got < 0) return false;
    out.shrink(std::size_t(got));
    return true;
}

}  // namespace engine
