// The window's line files (--record, --trace) on a disk that fills up part
// way through a line: the file ends at its last whole line, so that a
// recording cut short still replays to its end. The full disk is a file size
// limit in a child process, which makes the system take part of a write and
// refuse the rest, as a disk with a few bytes left does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LineFile.h"
#include "support/Fixtures.h"
#include "support/ScratchFolder.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Written {
    int exitCode = -1;
    std::string file, errors;
};

// Writes the lines through a LineFile in a child whose files may grow to `room` bytes.
Written writeWithRoom(const std::vector<std::string>& lines, rlim_t room) {
    // Beside the fixture folder; the child never removes it, only this process.
    const std::filesystem::path fixtures = testing_support::fixtureDir();
    const testing_support::ScratchFolder folder(fixtures.parent_path(),
                                                fixtures.filename().string() + "-line-file");
    const std::string path = folder.file(std::to_string(room) + ".txt");
    // Standard error goes to a pipe: a file would have no room either.
    int errPipe[2];
    if (pipe(errPipe) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(errPipe[1], 2);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        const rlimit limit{room, room};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(91);
        engine::LineFile file;
        if (!file.open(path, "record")) _exit(92);
        for (const std::string& line : lines) file.write(line);
        std::fflush(stderr);
        _exit(file.failed() ? 1 : 0);
    }
    close(errPipe[1]);
    Written out;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        out.exitCode = WEXITSTATUS(status);
    char buffer[4096];
    for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;)
        out.errors.append(buffer, std::size_t(n));
    close(errPipe[0]);
    out.file = slurp(path);
    return out;
}

}  // namespace

TEST(LineFile, ADiskThatFillsMidLineLeavesTheFileAtItsLastWholeLine) {
    const std::vector<std::string> lines = {"size 1024 768", "wait 0.5", "down 67 62", "up 67 62",
                                            "back"};
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    // No room at all, room in the middle of a line, room that ends exactly at
    // a line's end, one byte short of everything, and room for everything.
    for (const rlim_t room : {rlim_t(0), rlim_t(5), rlim_t(14), rlim_t(23), rlim_t(30),
                              rlim_t(all.size() - 1), rlim_t(all.size())}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        const Written w = writeWithRoom(lines, room);
        std::string whole;
        for (const std::string& l : lines)
            if (whole.size() + l.size() + 1 <= room)
                whole += l + "\n";
            else
                break;
        EXPECT_EQ(w.file, whole);
        const bool full = whole.size() < all.size();
        EXPECT_EQ(w.exitCode, full ? 1 : 0) << w.errors;
        EXPECT_EQ(std::count(w.errors.begin(), w.errors.end(), '\n'), full ? 1 : 0) << w.errors;
        if (full) {
            EXPECT_NE(w.errors.find("its last whole line"), std::string::npos) << w.errors;
        }
    }
}
