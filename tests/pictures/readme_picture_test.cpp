// readme_picture turns a screenshot into a small JPEG of the asked width, and
// refuses what it cannot use with one error line and exit code 2, without
// reading or writing what is not a regular file and without leaving a broken
// output behind.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace {

struct ShrinkRun {
    // Stays -1 when the command could not be started or did not exit normally, which matches no
    // expected code.
    int exitCode = -1;
    std::string errors;
};

// The arguments reach the shell unquoted, which lets a case pass ' 32' with its space; a path with
// spaces would be split.
ShrinkRun shrink(const std::string& arguments) {
    ShrinkRun r;
    // The order matters: 2>&1 first sends standard error to the pipe, then standard output is
    // dropped. A run that hangs is ended after 20 s with timeout's own code 124, which fails the
    // test.
    const std::string command =
        "timeout 20 " + std::string(README_PICTURE_BINARY) + " " + arguments + " 2>&1 >/dev/null";
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) r.errors += buffer;
        const int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

class ReadmePicture : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<unsigned char> rgb(64 * 48 * 3);
        // The cast wraps at 256, so the bytes vary: i = 37 gives 259, stored as 3.
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i * 7);
        ASSERT_TRUE(stbi_write_png(path("shot.png").c_str(), 64, 48, 3, rgb.data(), 64 * 3));
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a test runs.
        std::ofstream(path("text.png")) << "not a picture at all";
        // Opening a FIFO for reading blocks until a writer comes, and none does here.
        ASSERT_EQ(mkfifo(path("fifo.png").c_str(), 0600), 0);
    }
    std::string path(const std::string& name) const { return scratch_.file(name); }

    testing_support::ScratchFolder scratch_{"readme-picture"};
};

TEST_F(ReadmePicture, ShrinksToTheAskedWidthKeepingTheProportions) {
    const ShrinkRun r = shrink(path("shot.png") + " " + path("small.jpg") + " 32 80");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    // A second run replaces the picture.
    ASSERT_EQ(shrink(path("shot.png") + " " + path("small.jpg") + " 32 80").exitCode, 0);
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(path("small.jpg").c_str(), &w, &h, &channels)) << "not a JPEG";
    EXPECT_EQ(w, 32);
    // 48 * 32 / 64 = 24.
    EXPECT_EQ(h, 24);
    std::ifstream jpeg(path("small.jpg"), std::ios::binary);
    // stbi_info accepts other formats too, so the first two bytes settle that this is a JPEG.
    // get() returns an int, hence 0xFF compares as 255.
    EXPECT_EQ(jpeg.get(), 0xFF);
    EXPECT_EQ(jpeg.get(), 0xD8);
}

TEST_F(ReadmePicture, RefusesWhatItCannotUseWithOneLineAndExitCode2) {
    // OUT is a placeholder for the output path; rows without it name their own output or none.
    // Limits are tried just outside: 65 for a picture 64 wide, 0 and 101 for the quality.
    const struct {
        std::string arguments, error;
    } cases[] = {
        {path("missing.png") + " OUT 32", "missing.png is not a regular file"},
        {path("fifo.png") + " OUT 32", "fifo.png is not a regular file"},  // never opened: no hang
        {path(".") + " OUT 32", "is not a regular file"},
        {path("text.png") + " OUT 32", "text.png is not a PNG picture"},
        {path("shot.png") + " OUT 65", "WIDTH is larger than the picture (64 pixels)"},
        {path("shot.png") + " OUT abc", "WIDTH must be a whole number"},
        {path("shot.png") + " OUT ' 32'", "WIDTH must be a whole number"},
        {path("shot.png") + " OUT 99999999999", "WIDTH must be a whole number"},
        {path("shot.png") + " OUT 32 0", "QUALITY must be a whole number"},
        {path("shot.png") + " OUT 32 101", "QUALITY must be a whole number"},
        {path("shot.png") + " /dev/null 32",
         "/dev/null is not a regular file"},  // a device is left alone
        {path("shot.png") + " " + path(".") + " 32", "is not a regular file"},
        {path("shot.png") + " " + path("no/such/folder/out.jpg") + " 32", "cannot write"},
        {path("shot.png"), "usage: readme_picture"},
    };
    for (const auto& c : cases) {
        std::string arguments = c.arguments;
        // The 5 replaced characters are OUT and the space on each side.
        if (const auto at = arguments.find(" OUT "); at != std::string::npos)
            arguments.replace(at, 5, " " + path("out.jpg") + " ");
        SCOPED_TRACE(arguments);
        const ShrinkRun r = shrink(arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.errors.find("readme_picture: "), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
        // A second line from any source, the shell included, fails the case.
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        EXPECT_FALSE(std::filesystem::exists(path("out.jpg"))) << "a refused run left an output";
    }
    // The whole folder is listed, so a leftover under another name than out.jpg is found as well.
    // Directory order is unspecified, hence the sort.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.path()))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"fifo.png", "shot.png", "text.png"}))
        << "a partial file was left";
}

}  // namespace
