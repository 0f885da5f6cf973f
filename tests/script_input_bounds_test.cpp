// The program against hostile or unlucky input on its command line and in its
// script: every refusal is one clear line on standard error and exit code 2,
// memory and the echo stay bounded, and a failed write is never reported as
// success.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/Fixtures.h"
#include "support/ScratchFolder.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files of this test alone, in the process's own folder: ctest runs the tests
// side by side, and a suite may run in several copies at once.
std::string scratch(const char* suffix) {
    static int n = 0;
    return testing_support::processScratchFolder().file(
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
        std::to_string(++n) + suffix);
}

// Runs the program through the shell; `redirect` may send standard output elsewhere.
Outcome runProgram(const std::string& args, const std::string& redirect = "") {
    const std::string out = scratch(".out"), err = scratch(".err");
    const std::string cmd = std::string(HIDDENTEN_BINARY) + " --assets " +
                            testing_support::fixtureDir() + " " + args +
                            (redirect.empty() ? " >" + out : " " + redirect) + " 2>" + err;
    Outcome o;
    const int status = std::system(cmd.c_str());
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = redirect.empty() ? slurp(out) : "";
    o.err = slurp(err);
    return o;
}

Outcome runScript(const std::string& script, const std::string& redirect = "") {
    const std::string path = scratch(".txt");
    std::ofstream(path, std::ios::binary) << script;
    return runProgram("--headless --script '" + path + "'", redirect);
}

int countLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// The facebook button of the menu answers 0.3 s after a tap: proof the script went on.
const std::string kThenAFacebookTap = "tap 67 62\nwait 0.3\n";
bool wentOn(const Outcome& o) { return o.out.find("log facebook clicked\n") != std::string::npos; }

}  // namespace

TEST(ScriptInputBounds, AnOverlongLineIsReportedOnceAndSkipped) {
    const std::string endless(3 << 20, 'a');  // 3 MiB on one line
    const Outcome o = runScript("wait 0\n" + endless + "\n" + kThenAFacebookTap);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(wentOn(o));
    EXPECT_EQ(countLines(o.err), 1) << o.err.substr(0, 300);
    EXPECT_NE(o.err.find("script line 2: line too long"), std::string::npos)
        << o.err.substr(0, 300);
    EXPECT_LT(o.err.size(), 400u);
}

TEST(ScriptInputBounds, AScriptWithNoNewlineAtAllEndsWithOneReport) {
    const Outcome o = runScript(std::string(2 << 20, 'z'));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(countLines(o.err), 1) << o.err.substr(0, 300);
    EXPECT_NE(o.err.find("script line 1: line too long"), std::string::npos);
}

TEST(ScriptInputBounds, ABadLineIsEchoedShortWithControlBytesShown) {
    std::string bad = "jump ";
    bad += '\0';
    bad += "\x1b[2J after the nul ";
    bad += std::string(5000, 'q');
    const Outcome o = runScript(bad + "\n" + kThenAFacebookTap);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(wentOn(o));
    ASSERT_EQ(countLines(o.err), 1) << o.err.substr(0, 300);
    EXPECT_NE(o.err.find("jump \\x00\\x1b[2J after the nul qqq"), std::string::npos) << o.err;
    EXPECT_LT(o.err.size(), 320u);
    EXPECT_EQ(o.err.find('\x1b'), std::string::npos);
}

TEST(ScriptInputBounds, LinesThatLookValidButCannotBeDoneAreRefused) {
    // On a window twice the design grid, these design points lie past the largest float.
    for (const char* line :
         {"design-tap 3.4e38 3.4e38", "design-tap -3.4e38 5", "screenshot \"\"", "screenshot ''"}) {
        const Outcome o =
            runScript("size 2048 1536\n" + std::string(line) + "\ntap 134 124\nwait 0.3\n");
        EXPECT_EQ(o.exitCode, 2) << line;
        EXPECT_TRUE(wentOn(o)) << line;
        EXPECT_EQ(countLines(o.err), 1) << line << ": " << o.err;
    }
}

TEST(CommandLine, WrongValuesAreRefusedWithUsage) {
    const std::string dir = testing_support::fixtureDir();
    struct Case {
        std::string args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"--headless --script " + dir, "cannot read script"},
        {"--headless --script " + dir + "/no-such-script.txt", "cannot read script"},
        {"--size 4294968320x768 --headless --script /dev/null", "--size"},
        {"--size 800x4294967297 --headless --script /dev/null", "--size"},
        {"--size ' 800x600' --headless --script /dev/null", "--size"},
        {"--size '800x 600' --headless --script /dev/null", "--size"},
        {"--size +800x600 --headless --script /dev/null", "--size"},
        {"--size 800x600x2 --headless --script /dev/null", "--size"},
    };
    for (const Case& c : cases) {
        const Outcome o = runProgram(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << ": " << o.err;
    }
    EXPECT_EQ(runProgram("--size 800x600 --headless --script /dev/null").exitCode, 0);
}

TEST(FailedWrites, ATraceThatCannotBeWrittenFailsTheRun) {
    const Outcome o = runScript("dump\n" + kThenAFacebookTap, ">/dev/full");
    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.err.find("trace"), std::string::npos) << o.err;
}

// Under AddressSanitizer, a program that has drawn through Mesa reports the
// drivers' own leaks at exit (from a driver already unloaded, so no
// suppression can name it): as for the pixel tests, that run goes without
// leak checks. Elsewhere the variable means nothing.
class NoLeakChecksInChildren {
public:
    NoLeakChecksInChildren() {
        const char* before = std::getenv("ASAN_OPTIONS");
        if (before) before_ = before;
        had_ = before != nullptr;
        setenv("ASAN_OPTIONS", (before_ + (before_.empty() ? "" : ":") + "detect_leaks=0").c_str(),
               1);
    }
    ~NoLeakChecksInChildren() {
        if (had_)
            setenv("ASAN_OPTIONS", before_.c_str(), 1);
        else
            unsetenv("ASAN_OPTIONS");
    }

private:
    std::string before_;
    bool had_ = false;
};

TEST(FailedWrites, AScreenshotThatCannotBeWrittenIsAnErrorAndExitCodeTwo) {
    const NoLeakChecksInChildren drivers;
    const Outcome o = runScript("wait 0\nscreenshot /dev/full\n" + kThenAFacebookTap);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(wentOn(o));
#ifdef HIDDENTEN_SCRIPT_MODE_ONLY
    // A program built without GL takes no screenshot at all, and says so.
    EXPECT_NE(o.err.find("script line 2: screenshot needs GL"), std::string::npos) << o.err;
#else
    EXPECT_NE(o.out.find("log error: screenshot \"/dev/full\" cannot be written"),
              std::string::npos)
        << o.out;
#endif
}

TEST(ScriptInputBounds, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt) {
    const Outcome marked = runScript("\xEF\xBB\xBFsize 800 600\n" + kThenAFacebookTap);
    EXPECT_EQ(marked.exitCode, 0) << marked.err;
    EXPECT_EQ(marked.err, "");
    EXPECT_NE(marked.out.find("log Width=800.000000\n"), std::string::npos) << marked.out;
    EXPECT_TRUE(wentOn(marked));
    // Only before the first line: a mark later on is in a line, which it spoils.
    const Outcome later = runScript("size 800 600\n\xEF\xBB\xBF" + kThenAFacebookTap);
    EXPECT_EQ(later.exitCode, 2);
    EXPECT_NE(later.err.find("script line 2: unknown command"), std::string::npos) << later.err;
}
