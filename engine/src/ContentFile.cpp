#include "engine/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "engine/PageBuffer.h"

namespace engine {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Where the content is (ContentFile.h): null, the folder.
const ContentPackage* package = nullptr;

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

void readContentFrom(const ContentPackage* source) { package = source; }

bool contentFileExists(const std::string& path) {
    if (package) {
        std::string why;
        const ContentRange range = package->open(path, why);
        if (range.fd >= 0) ::close(range.fd);
        return range.fd >= 0;
    }
    // Without opening it: a FIFO named like a font must not block the search.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

ContentRange openInPackage(const std::string& path, ContentKind kind, std::string& why) {
    ContentRange range = package->open(path, why);
    if (range.fd < 0) return range;
    if (range.size > contentSizeCap(kind)) {
        why = std::to_string(range.size) + " bytes, more than the " +
              std::to_string(contentSizeCap(kind)) + " allowed for " + kindName(kind);
    } else if (range.offset > std::uint64_t(std::numeric_limits<off_t>::max())) {
        why = "it lies beyond what this system can seek to";  // a 32-bit off_t
    } else {
        return range;
    }
    ::close(range.fd);
    return {};
}

}  // namespace

ContentRange openContentRange(const std::string& path, ContentKind kind, std::string& why) {
    if (package) return openInPackage(path, kind, why);
    ContentRange range;
    range.fd = openContentFile(path, kind, range.size, why);
    return range;
}

int openContentFile(const std::string& path, ContentKind kind, std::size_t& size, std::string& why) {
    if (package) {
        const ContentRange range = openInPackage(path, kind, why);
        if (range.fd < 0) return -1;
        if (::lseek(range.fd, off_t(range.offset), SEEK_SET) < 0) {
            why = std::strerror(errno);
            ::close(range.fd);
            return -1;
        }
        size = range.size;
        return range.fd;
    }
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

namespace {

// Reads the file behind fd (size bytes when opened) into out, which has room
// for one byte more: a file of the folder that grows under us is refused, not
// followed. A file of a package is a range of a larger one: its size bytes
// are all there is. Closes fd; the bytes read, or -1 with why set.
long readAll(int fd, std::size_t size, std::uint8_t* out, std::string& why) {
    const std::size_t most = package ? size : size + 1;
    std::size_t got = 0;
    while (got < most) {
        const ssize_t n = ::read(fd, out + got, most - got);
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
