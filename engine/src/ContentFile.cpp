#include "engine/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    return 0;
}

int openContentFile(const std::string& path, ContentKind kind, std::size_t& size, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    } else if (std::uintmax_t(info.st_size) > contentSizeCap(kind)) {
        why = std::to_string(info.st_size) + " bytes, more than the " + std::to_string(contentSizeCap(kind)) +
              " allowed for " + kindName(kind);
    } else {
        size = std::size_t(info.st_size);
        return fd;
    }
    ::close(fd);
    return -1;
}

bool readContentFile(const std::string& path, ContentKind kind, std::vector<std::uint8_t>& out,
                     std::string& why) {
    std::size_t size = 0;
    const int fd = openContentFile(path, kind, size, why);
    if (fd < 0) return false;
    // Read one byte past the size seen: a file that grows under us is refused, not followed.
    out.resize(size + 1);
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    if (got > size) {
        why = "it grows while it is read";
        return false;
    }
    out.resize(got);
    return true;
}

}  // namespace engine
