// Without a display the program says so in one line that names what it
// found (nothing set, or a display that does not answer), points to the
// script mode, and exits non-zero.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string err;
};

Outcome runWith(const std::string& environment) {
    // SDL's video drivers leave allocations of their own (dbus) at exit, which
    // a sanitizer build's leak check would count against the program.
    const std::string noLeakChecks =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"";
    const std::string command =
        "env -u SDL_VIDEODRIVER " + environment + " " + noLeakChecks + " " HIDDENTEN_BINARY " 2>&1";
    std::FILE* out = popen(command.c_str(), "r");
    Outcome o;
    if (!out) return o;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, out)) o.err += buffer;
    const int status = pclose(out);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

// An X display number no server holds: no socket, no lock file.
std::string freeDisplay() {
    for (int n = 1000;; ++n) {
        const std::string s = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + s) &&
            !std::filesystem::exists("/tmp/.X" + s + "-lock"))
            return ":" + s;
    }
}

// The program's own line (libraries may add their complaints on other lines).
std::string ourLine(const std::string& err) {
    const std::size_t at = err.find("hiddenten: no display");
    return at == std::string::npos ? "" : err.substr(at, err.find('\n', at) - at);
}

}  // namespace

TEST(DesktopProgram, WithoutADisplayItSaysSoInOneLine) {
    const Outcome o = runWith("-u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_NE(o.exitCode, 0);
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_NE(o.err.find("DISPLAY and WAYLAND_DISPLAY are unset"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("--headless --script"), std::string::npos) << o.err;
}

TEST(DesktopProgram, ADisplayThatDoesNotAnswerIsNamed) {
    const std::string display = "DISPLAY=" + freeDisplay();
    const std::string wayland = "WAYLAND_DISPLAY=hiddenten-none-" + std::to_string(getpid());
    for (const std::string& set : {display, wayland}) {
        SCOPED_TRACE(set);
        const std::string other = set == display ? "WAYLAND_DISPLAY" : "DISPLAY";
        const Outcome o = runWith("-u " + other + " " + set);
        EXPECT_EQ(o.exitCode, 1);
        const std::string line = ourLine(o.err);
        EXPECT_NE(line.find("none answers at " + set), std::string::npos) << o.err;
        EXPECT_EQ(line.find("unset"), std::string::npos) << o.err;
        EXPECT_NE(line.find("--headless --script"), std::string::npos) << o.err;
    }
}
