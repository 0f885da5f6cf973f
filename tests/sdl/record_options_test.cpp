// The window's --record and --trace files, refused before any window opens
// when they cannot be written: one clear line, exit code 2, no wait (a FIFO
// nobody reads is refused, not waited on). Runs without a display.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string errors;
};

Outcome runProgram(const std::string& args) {
    // No display: a file check that came too late would say "no display" and exit 1.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 " +
                                std::string(HIDDENTEN_BINARY) + " " + args + " 2>&1 >/dev/null";
    Outcome out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, p)) out.errors += buffer;
        const int status = pclose(p);
        out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return out;
}

struct OptionCase {
    const char* name;
    std::string args;       // %d is the scratch folder
    const char* firstLine;  // what the first error line says
    std::size_t lines;      // how many lines in all (a usage error adds the usage)
};

}  // namespace

TEST(RecordOptions, AFileThatCannotBeWrittenIsRefusedInOneLineBeforeTheWindow) {
    char name[] = "/tmp/hiddenten-record-options-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string dir = name;
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const OptionCase cases[] = {
        {"a folder", "--record " + dir, "cannot write the record to", 1},
        {"a FIFO nobody reads", "--record " + fifo, "(a FIFO with no reader)", 1},
        {"a missing folder", "--trace " + dir + "/missing/trace.txt", "No such file or directory",
         1},
        {"no file named", "--record", "--record needs a file", 3},
        {"the same file twice", "--record " + dir + "/x --trace " + dir + "/x", "need two files",
         3},
        {"in the script mode", "--headless --script - --record " + dir + "/x", "are the window's",
         3},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = runProgram(c.args + " </dev/null");
        EXPECT_EQ(out.exitCode, 2) << out.errors;
        EXPECT_EQ(std::count(out.errors.begin(), out.errors.end(), '\n'), long(c.lines))
            << out.errors;
        EXPECT_NE(out.errors.substr(0, out.errors.find('\n')).find(c.firstLine), std::string::npos)
            << out.errors;
    }
    std::remove(fifo.c_str());
    std::remove((dir + "/x").c_str());
    rmdir(dir.c_str());
}
