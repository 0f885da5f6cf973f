// Without a display the program says so in one line, points to the script
// mode, and exits non-zero.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(DesktopProgram, WithoutADisplayItSaysSoInOneLine) {
    std::FILE* out = popen(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " HIDDENTEN_BINARY " 2>&1", "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    const int status = pclose(out);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
    EXPECT_NE(text.find("--headless --script"), std::string::npos) << text;
}
