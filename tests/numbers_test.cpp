// Numbers in scripts and particle files: one finite decimal, nothing else.
#include "engine/Numbers.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The double and the float overload both read each text. The outputs start at -1, a value no case
// expects, so a call that returned true without storing a result would still fail the comparison.
TEST(ParseNumber, TakesPlainAndExponentDecimals) {
    const struct {
        std::string_view text;
        double value;
    } cases[] = {
        {"0", 0},      {"42", 42},     {"-3.5", -3.5},   {".5", 0.5}, {"5.", 5},
        {"1e3", 1000}, {"1E+3", 1000}, {"2.5e-1", 0.25}, {"-0", 0},   {"1024.0000", 1024},
    };
    for (const auto& c : cases) {
        double d = -1;
        float f = -1;
        EXPECT_TRUE(engine::parseNumber(c.text, d)) << c.text;
        EXPECT_TRUE(engine::parseNumber(c.text, f)) << c.text;
        EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        EXPECT_FLOAT_EQ(f, float(c.value)) << c.text;
    }
}

TEST(ParseNumber, RefusesAnythingButOneFiniteDecimal) {
    // The last entry is three characters long: 1, a zero byte and 2. Its length is given
    // explicitly because a string_view made from the pointer alone would end at the zero byte and
    // leave a plain 1.
    const std::string_view refused[] = {"",      " 1",    "1 ",   "+1",
                                        "--1",   "1-2",   "0x10", "0x1p3",
                                        "inf",   "-inf",  "nan",  "1e",
                                        "e5",    "1e400", "1..2", "1,5",
                                        "12abc", "-",     ".",    std::string_view("1\0002", 3)};
    for (std::string_view bad : refused) {
        double d = 7;
        EXPECT_FALSE(engine::parseNumber(bad, d)) << bad;
        EXPECT_EQ(d, 7) << "left unchanged: " << bad;
    }
    float f = 7;
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so this refusal depends on
    // the type of the output.
    EXPECT_FALSE(engine::parseNumber("1e39", f)) << "beyond float";
    EXPECT_EQ(f, 7);
}

}  // namespace
