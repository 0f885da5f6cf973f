// Small content files of known sizes, written once per test run, so that
// button boxes and their edges are exact.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct FixtureImage {
    std::string file;
    int width;
    int height;
};

// Every image the game loads, with the size the tests rely on.
const std::vector<FixtureImage>& fixtureImages();
int fixtureWidth(const std::string& file);
int fixtureHeight(const std::string& file);

// The folder holding the fixtures (and the font that comes with the content,
// fonts/LiberationSans-Regular.ttf); made on first use.
const std::string& fixtureDir();

// Writes a solid PNG (tests that need their own pictures).
bool writePng(const std::string& path, int width, int height, unsigned rgba);

// The fixture fb.png with its picture data overwritten: a whole header
// (80 x 80) over data that does not inflate. Empty if the fixture has no IDAT.
std::vector<char> damagedPngBytes();

}  // namespace testing_support
