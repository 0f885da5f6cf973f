// The hiddenten program in a real window (under xvfb-run), started by a test:
// on the content pack, with environment settings of the test's choosing and
// its standard error in a file; its X window found by title; its exit awaited
// with a bound; killed if the test ends first. Shared by the tests that drive
// the window through the X server with xdotool.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace windowtest {

using namespace std::chrono_literals;

// The default window: design points map one to one, y flipped.
inline constexpr int kWindowHeight = 768;

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

class WindowProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    WindowProcess(const std::vector<std::string>& options, const Environment& environment, std::string errPath)
        : err_(std::move(errPath)) {
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
            const int fd = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            std::vector<std::string> args = {HIDDENTEN_BINARY, "--assets", HIDDENTEN_ASSET_DIR};
            args.insert(args.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(HIDDENTEN_BINARY, argv.data());
            _exit(127);
        }
    }
    ~WindowProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    WindowProcess(const WindowProcess&) = delete;
    WindowProcess& operator=(const WindowProcess&) = delete;

    std::string errors() const { return slurp(err_); }

    // The window's X id, once it is shown.
    const std::string& window() {
        if (window_.empty()) {
            const std::string ids = run("timeout 20 xdotool search --sync --onlyvisible --name '^Hidden Ten$'");
            window_ = ids.substr(0, ids.find('\n'));
        }
        return window_;
    }
    // A left click at a design-grid point (y up) of the 1024x768 window.
    void click(int designX, int designY) {
        run("xdotool mousemove --window " + window() + " " + std::to_string(designX) + " " +
            std::to_string(kWindowHeight - designY) + " click 1");
    }

    // The exit code once the program has ended, or -1 if it has not within the bound.
    int exitCode(std::chrono::milliseconds bound) {
        for (auto until = std::chrono::steady_clock::now() + bound; std::chrono::steady_clock::now() < until;) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

private:
    std::string err_, window_;
    pid_t pid_ = -1;
    bool exited_ = false;
};

}  // namespace windowtest
