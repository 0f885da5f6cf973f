// A content file past its kind's cap is refused with its size, one error
// line, and the menu still works: whatever the size, past 2 and 4 GiB too,
// where a 32-bit build whose file offsets are 32 bits cannot even stat it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Fixtures.h"
#include "support/GameHarness.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using testing_support::GameHarness;

namespace {

struct Oversized {
    std::uintmax_t size;
    const char* reason;  // what the error line says after the path
};

constexpr std::uintmax_t kMiB = 1024 * 1024;
const Oversized kCases[] = {
    {32 * kMiB + 1, "33554433 bytes, more than the 33554432 allowed for a picture"},
    {3 * 1024 * kMiB, "3221225472 bytes, more than the 33554432 allowed for a picture"},
    {std::uintmax_t(1) << 36, "68719476736 bytes, more than the 33554432 allowed for a picture"},
};

// Fills dir with the fixtures (by links), the menu's background a sparse file of that size.
void packWithBackgroundOf(const fs::path& dir, std::uintmax_t size) {
    for (const auto& entry : fs::directory_iterator(testing_support::fixtureDir()))
        if (entry.path().filename() != "bg.png")
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    std::ofstream(dir / "bg.png") << "\x89PNG";
    fs::resize_file(dir / "bg.png", size);
}

}  // namespace

TEST(ContentSize, AFilePastItsCapIsRefusedWithItsSizeAndTheMenuGoesOn) {
    for (const Oversized& c : kCases) {
        SCOPED_TRACE(c.size);
        const testing_support::ScratchFolder pack("hiddenten-oversized");
        const std::string dir = pack.path().string();
        packWithBackgroundOf(pack.path(), c.size);
        {
            GameHarness game(1024, 768, dir);
            game.run("wait 0\ntap 67 62\nwait 0.3");  // the facebook button answers 0.3 s later
            const auto errors = game.lines("log error");
            ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
            EXPECT_EQ(errors[0], "log error: image \"bg.png\" cannot be read (" + dir +
                                     "/bg.png: " + c.reason + ")");
            EXPECT_TRUE(game.has("log facebook clicked"));
        }
    }
}
