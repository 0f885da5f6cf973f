// Runs the hiddenten program in script mode on the fixture content and keeps
// its trace, as players' tools run it.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/Fixtures.h"

namespace testing_support {

struct ProgramRun {
    // Stays -1 when the command could not be started or did not exit normally.
    int exitCode = -1;
    std::vector<std::string> lines;

    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }
};

inline ProgramRun runProgramScript(const std::string& scriptPath, const std::string& flags = "") {
    // The script path is quoted so that spaces survive the shell, while flags go in bare so that
    // one string can carry several. Standard error is dropped, leaving only standard output in
    // lines.
    const std::string cmd = std::string(HIDDENTEN_BINARY) + " --headless --script '" + scriptPath +
                            "' --assets " + fixtureDir() + " " + flags + " 2>/dev/null";
    ProgramRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        std::string line = buf;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        run.lines.push_back(line);
    }
    // Output is read to its end first, so the program cannot block on a full pipe while pclose
    // waits for it.
    const int status = pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testing_support
