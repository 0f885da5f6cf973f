// The real window under Xvfb: the program opens its SDL2 window, a click
// synthesised through the X server (xdotool) presses a main menu button, the
// log on standard error shows the button's operation, and Escape, the Back
// key, ends the game with exit code 0. Run by ctest inside xvfb-run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/Fixtures.h"
#include "support/ScratchFolder.h"

namespace {

using namespace std::chrono_literals;

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

// The game, started with its standard error in a file.
class Game {
public:
    Game(const std::vector<std::string>& args, std::string logPath) : log_(std::move(logPath)) {
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(HIDDENTEN_BINARY));
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(HIDDENTEN_BINARY, argv.data());
            _exit(127);
        }
    }
    ~Game() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Waits (up to a generous bound, for slow machines) for the log to contain text.
    bool logShows(const std::string& text, std::chrono::milliseconds bound = 20s) const {
        for (auto until = std::chrono::steady_clock::now() + bound;
             std::chrono::steady_clock::now() < until;) {
            if (slurp(log_).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // The exit code, or -1 if the game is still running after the bound.
    int exitCode() {
        for (auto until = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < until;) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }
    std::string log() const { return slurp(log_); }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string log_;
};

struct WindowCase {
    std::vector<std::string> options;
    int width, height;  // the frame the game lays out on
    int top;            // where it is drawn in the window (bars above and below)
};

const WindowCase kWindows[] = {
    {{}, 1024, 768, 0},
    {{"--size", "800x600"}, 800, 600, 0},
    // The Xvfb screen that ctest starts, 1280x1024: taller than 4:3.
    {{"--fullscreen"}, 1280, 960, 32},
};

}  // namespace

TEST(DesktopWindow, AClickOnTheFacebookButtonShowsItsOperationAndEscapeEndsTheGame) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<std::string> args = {"--assets", testing_support::fixtureDir()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const testing_support::ScratchFolder scratch(std::filesystem::current_path(),
                                                     "window-test");
        const std::string logPath = scratch.file("game.log");
        Game game(args, logPath);
        ASSERT_TRUE(game.logShows("Width=" + std::to_string(c.width) + ".000000")) << game.log();
        const std::string window =
            run("timeout 20 xdotool search --sync --onlyvisible --name '^Hidden Ten$' | head -1");
        ASSERT_FALSE(window.empty());
        const std::string id = window.substr(0, window.find('\n'));
        // The facebook button's design centre (67, 706), in window points with y down.
        const int x = int(67 * c.width / 1024.0f),
                  y = c.top + int(c.height - 706 * c.height / 768.0f);
        // A window that is mapped may still be settling (slow machines, sanitizers):
        // click again until the game reports a touch end, then look for the operation.
        for (int attempt = 0; attempt < 10; ++attempt) {
            run("xdotool mousemove --window " + id + " " + std::to_string(x) + " " +
                std::to_string(y) + " click 1");
            if (game.logShows("x==>", 2s)) break;
        }
        EXPECT_TRUE(game.logShows("facebook clicked")) << game.log();
        run("xdotool key --window " + id + " Escape");
        EXPECT_EQ(game.exitCode(), 0) << game.log();
    }
}
