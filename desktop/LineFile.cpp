#include "LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace engine {

LineFile::~LineFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineFile::open(const std::string& path, const char* what) {
    path_ = path;
    // Only the pointer is kept, so the text must outlive this object; main passes string literals.
    what_ = what;
    // Non-blocking only for the open itself: a FIFO nobody reads fails at once (ENXIO).
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        const char* why = errno == ENXIO ? "a FIFO with no reader" : std::strerror(errno);
        std::fprintf(stderr, "hiddenten: cannot write the %s to %s (%s)\n", what, path.c_str(),
                     why);
        return false;
    }
    // Back to blocking, so a full pipe makes write() wait; otherwise EAGAIN would count as a final
    // failure.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    // A reader that goes away is a failed write, not the end of the game.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

void LineFile::write(std::string_view line) {
    if (fd_ < 0 || failed_) return;
    // One write for the line and its end, so that a reader never meets half a line.
    std::string text(line);
    text += '\n';
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? std::strerror(errno) : "nothing was written", done > 0);
            return;
        }
        done += std::size_t(n);
    }
    whole_ += off_t(text.size());
}

void LineFile::fail(const char* why, bool torn) {
    failed_ = true;
    // Part of the line went in: cut it off again, so the file ends at its last
    // whole line (a replay stops there instead of failing on a line without its numbers).
    const bool cut = !torn || ::ftruncate(fd_, whole_) == 0;
    std::fprintf(stderr,
                 "hiddenten: the %s could not be written to %s (%s); it ends at its last whole "
                 "line%s, the game goes on\n",
                 what_, path_.c_str(), why, cut ? "" : " and a part of the next");
}

}  // namespace engine
